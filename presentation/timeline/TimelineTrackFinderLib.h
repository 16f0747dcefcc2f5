#pragma once
#include <memory>
#include <string_view>

#include "engine/anim/TimelineAsset.h"

namespace Quintara::Timeline {

// Finds a named track, or the settings of its first clip, in a timeline, so that a screen can set
// their values before it plays the timeline.
struct TimelineTrackFinderLib {
    // The first output track of type TTrack named `trackName`; null when there is none.
    template <class TTrack>
    static TTrack* GetTrackAsset(const Engine::TimelineAsset* timeline, std::string_view trackName) {
        if (!timeline) return nullptr;
        for (const auto& track : timeline->GetOutputTracks()) {
            auto* typed = dynamic_cast<TTrack*>(track.get());
            if (typed && typed->name == trackName) return typed;
        }
        return nullptr;
    }

    // The settings of the first clip of that track as TClip; null when there is no such track, it
    // holds no clip or its first clip is of another type.
    template <class TTrack, class TClip>
    static std::shared_ptr<TClip> GetTrackClipAsset(const Engine::TimelineAsset* timeline, std::string_view trackName) {
        auto* track = GetTrackAsset<TTrack>(timeline, trackName);
        if (!track || track->clips.empty()) return nullptr;
        return std::dynamic_pointer_cast<TClip>(track->clips.front().asset);
    }
};

}  // namespace Quintara::Timeline
