#pragma once
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class AudioMixer;

// One bus of a mixer: its volume in decibels, set by snapshots or overridden by an exposed
// parameter, applies to everything routed into it and into its children.
class AudioMixerGroup {
public:
    static constexpr float kSilenceDb = -80.0f;  // at or below: silent
    static constexpr float kMaxDb = 20.0f;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent, float volumeDb)
        : name_(std::move(name)), parent_(std::move(parent)), snapshotDb_(volumeDb) {
        path_ = parent_ ? parent_->path() + "/" + name_ : name_;
    }

    const std::string& name() const { return name_; }
    // The names from the mixer's root down to this group, joined by "/" (e.g. "Master/BGM").
    const std::string& path() const { return path_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    // The volume in force: the exposed parameter's value when one is set, else the snapshots'.
    float volumeDb() const { return overrideDb_.value_or(snapshotDb_); }
    // The linear gain of this group and all its parents together.
    float Gain() const {
        const float own = DecibelsToLinear(volumeDb());
        return parent_ ? own * parent_->Gain() : own;
    }

    static float DecibelsToLinear(float db);
    static float LinearToDecibels(float linear);

private:
    friend class AudioMixer;
    std::string name_;
    std::string path_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float snapshotDb_ = 0.0f;
    std::optional<float> overrideDb_;
};

}  // namespace Engine
