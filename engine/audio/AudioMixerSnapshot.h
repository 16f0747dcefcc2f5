#pragma once
#include <map>
#include <string>

namespace Engine {

class AudioMixer;

// A named set of group volumes (decibels, keyed by group name) that the mixer can move to
// over time. Groups a snapshot does not name keep their volume.
class AudioMixerSnapshot {
public:
    AudioMixerSnapshot(AudioMixer* mixer, std::string name, std::map<std::string, float> volumes)
        : mixer_(mixer), name_(std::move(name)), volumes_(std::move(volumes)) {}

    const std::string& name() const { return name_; }
    const std::map<std::string, float>& volumes() const { return volumes_; }
    AudioMixer* audioMixer() const { return mixer_; }
    // Moves its mixer to this snapshot over `seconds` (0 or less: at once).
    void TransitionTo(float seconds);

private:
    AudioMixer* mixer_;
    std::string name_;
    std::map<std::string, float> volumes_;
};

}  // namespace Engine
