#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/TimelineClip.h"

namespace Engine {

// A row of clips of a timeline. The game's track types derive from it so that screens can find
// a track by type and name; a director binds each track to one object.
class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;

    std::string name;
    bool muted = false;  // a muted track's clips are not played
    std::vector<TimelineClip> clips;

    TimelineClip& AddClip(std::shared_ptr<TimelineClipAsset> asset, double start, double duration,
                          std::string displayName = {}) {
        TimelineClip clip;
        clip.displayName = std::move(displayName);
        clip.start = start;
        clip.duration = duration > 0.0 ? duration : 0.0;
        clip.asset = std::move(asset);
        clips.push_back(std::move(clip));
        return clips.back();
    }
};

}  // namespace Engine
