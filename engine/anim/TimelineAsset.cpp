/*
 * Measures a timeline afresh on each call; clips on muted tracks count too, and no clips gives 0.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

namespace Engine {

double TimelineAsset::Duration() const {
    if (fixedDuration > 0.0) return fixedDuration;
    double end = 0.0;
    for (const auto& track : tracks_)
        for (const auto& clip : track->clips) end = std::max(end, clip.end());
    return end;
}

}  // namespace Engine
