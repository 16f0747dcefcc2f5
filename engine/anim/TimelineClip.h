#pragma once
#include <memory>
#include <string>

#include "engine/anim/TimelineClipAsset.h"

namespace Engine {

// One clip on a track: when it plays, how it blends in and out, and its settings.
struct TimelineClip {
    std::string displayName;
    double start = 0.0;
    double duration = 1.0;
    double easeInDuration = 0.0;   // weight rises from 0 to 1 over this
    double easeOutDuration = 0.0;  // weight falls from 1 to 0 over this
    std::shared_ptr<TimelineClipAsset> asset;

    double end() const { return start + duration; }
};

}  // namespace Engine
