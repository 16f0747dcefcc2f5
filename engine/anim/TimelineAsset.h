#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/TimelineTrack.h"

namespace Engine {

// A timeline: its tracks, in order. Its duration is the end of its last clip unless a fixed
// duration is set.
class TimelineAsset {
public:
    std::string name;
    double fixedDuration = 0.0;  // > 0: the duration whatever the clips

    template <class TTrack = TimelineTrack>
    TTrack& AddTrack(std::string trackName) {
        static_assert(std::is_base_of_v<TimelineTrack, TTrack>);
        auto track = std::make_shared<TTrack>();
        track->name = std::move(trackName);
        TTrack& ref = *track;
        tracks_.push_back(std::move(track));
        return ref;
    }

    const std::vector<std::shared_ptr<TimelineTrack>>& GetOutputTracks() const { return tracks_; }
    double Duration() const;

private:
    std::vector<std::shared_ptr<TimelineTrack>> tracks_;
};

}  // namespace Engine
