#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"

namespace Engine {

enum class AudioMixerUpdateMode { Normal, UnscaledTime };

// A tree of groups under one root, exposed parameters (names bound to group volumes, in
// decibels) and snapshots reached by timed transitions. Time comes from the caller through
// Update (the audio system passes scaled or unscaled frame time as `updateMode` says).
//
// Described in JSON:
//   { "groups":    [ {"name": "Master"}, {"name": "BGM", "parent": "Master", "volume": 0} ],
//     "exposed":   { "BGMVolume": "BGM" },
//     "snapshots": [ {"name": "Snapshot", "volumes": {"BGM": 0}} ] }
// The first group is the root; a parent is named before its children. The first snapshot is
// in force when the mixer is loaded.
class AudioMixer {
public:
    // Null (logged) when the text is not a valid description.
    static std::shared_ptr<AudioMixer> Parse(std::string name, std::string_view json);
    static std::shared_ptr<AudioMixer> LoadFromFile(const std::filesystem::path& path);

    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AudioMixerUpdateMode mode) { updateMode_ = mode; }

    // The root group, the mixer's own output.
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return groups_.front(); }
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    // Groups whose path is `subPath` or ends with "/" + `subPath`, in declaration order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    AudioMixerSnapshot* FindSnapshot(std::string_view snapshotName) const;
    const std::vector<std::unique_ptr<AudioMixerSnapshot>>& snapshots() const { return snapshots_; }

    // Exposed parameters. SetFloat overrides snapshots for that group (clamped to -80..20 dB)
    // until ClearFloat; all three answer false for an unknown name (SetFloat also for NaN).
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> ExposedParameters() const;

    // Starts moving every group the snapshot names from its present volume to the snapshot's,
    // linearly in decibels over `seconds`; a transition under way is replaced from where it is.
    // While one runs, the frame loop is asked for frames (here and by the audio system's Update).
    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
    bool IsTransitioning() const { return !transition_.empty(); }
    void Update(double deltaSeconds);

private:
    AudioMixer() = default;
    struct Step {
        AudioMixerGroup* group;
        float from;
        float to;
    };
    AudioMixerGroup* FindGroup(std::string_view groupName) const;

    std::string name_;
    AudioMixerUpdateMode updateMode_ = AudioMixerUpdateMode::Normal;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::vector<Step> transition_;
    double elapsed_ = 0;
    double duration_ = 0;
};

}  // namespace Engine
