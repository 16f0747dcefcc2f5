#pragma once
#include "engine/core/Behaviour.h"

namespace KVKit {

// Scales its object by the screen's height when it starts: in proportion to targetResolution
// (pixels of screen height) when linear, else in steps: 0.25 above half the target, 0.5 above a
// quarter of it, 1 below.
class AdjustScaleByResolution : public Engine::Behaviour {
public:
    int targetResolution = 2272;
    bool linear = false;

    void Scale();

protected:
    void Start() override { Scale(); }
};

}  // namespace KVKit
