#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class AudioMixer;
class AudioMixerSnapshot;
}  // namespace Engine

namespace Quintara::Audio {

// The mixer snapshots the sound module offers by name, authored as JSON:
//   { "$type": "KVAudioSnapshotConfig", "snapshotEntries": ["Snapshot", "Paused"] }
// Each name is looked up among the mixer's snapshots; unknown names are logged and left out.
class KVAudioSnapshotConfig {
public:
    static constexpr const char* TYPE_NAME = "KVAudioSnapshotConfig";

    std::vector<Engine::AudioMixerSnapshot*> snapshotEntries;

    // Null (logged) when the text is not such a description.
    static std::shared_ptr<KVAudioSnapshotConfig> Parse(std::string_view json, const Engine::AudioMixer& mixer);
};

}  // namespace Quintara::Audio
