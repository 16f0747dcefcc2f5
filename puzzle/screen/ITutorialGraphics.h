#pragma once
#include "engine/core/Behaviour.h"

namespace Quintara::Nonogram {

// View port: the scene implements it, in the tutorial template a level names.
// A level's scripted tutorial; Run starts it and destroying its object ends it.
class ITutorialGraphics : public Engine::Behaviour {
public:
    virtual void Run() = 0;
};

}  // namespace Quintara::Nonogram
