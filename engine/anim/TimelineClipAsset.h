#pragma once
#include <memory>

#include "engine/anim/TimelineClipBehaviour.h"

namespace Engine {

class TimelineDirector;

// A clip's settings. The game's clip types derive from it, hold their values (screens set them
// before playing) and make the behaviour that plays them.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    // Called when a director builds its graph; the director resolves the clip's references.
    virtual std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelineDirector& director) = 0;
};

}  // namespace Engine
