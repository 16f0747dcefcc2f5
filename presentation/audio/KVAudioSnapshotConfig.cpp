/*
 * Turns the JSON description of the offered snapshots into pointers looked up in the mixer. An
 * unknown name costs just its own entry, while malformed text makes the whole result null.
 */
#include "presentation/audio/KVAudioSnapshotConfig.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace Quintara::Audio {

std::shared_ptr<KVAudioSnapshotConfig> KVAudioSnapshotConfig::Parse(std::string_view json,
                                                                    const Engine::AudioMixer& mixer) {
    try {
        const auto doc = nlohmann::json::parse(json);
        auto config = std::make_shared<KVAudioSnapshotConfig>();
        for (const auto& name : doc.at("snapshotEntries")) {
            // An entry that is not a string makes get throw, which drops the entire config rather
            // than this one entry.
            const auto text = name.get<std::string>();
            if (auto* snapshot = mixer.FindSnapshot(text)) {
                config->snapshotEntries.push_back(snapshot);
            } else {
                Engine::Debug::LogWarning("KVAudioSnapshotConfig: the mixer has no snapshot " + text);
            }
        }
        return config;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("KVAudioSnapshotConfig: invalid description: ") + e.what());
        return nullptr;
    }
}

}  // namespace Quintara::Audio
