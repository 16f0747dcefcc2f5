/*
 * Turns the JSON text of a sound configuration into entries whose clips and mixer groups are
 * already resolved. Parse walks the entries and uses the two helpers for value ranges and group
 * lookup. Optional fields fall back to defaults, while any exception on the way discards the whole
 * configuration.
 */
#include "presentation/audio/KVAudioConfig.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace Quintara::Audio {
namespace {

// A missing bound counts as 1, so {"Min": 0.8} gives 0.8 to 1; a missing or non-object range gives
// 1 to 1.
KVKit::FloatRange ReadRange(const nlohmann::json& entry, const char* key) {
    KVKit::FloatRange range{1.0f, 1.0f};
    if (const auto it = entry.find(key); it != entry.end() && it->is_object()) {
        range.Min = it->value("Min", 1.0f);
        range.Max = it->value("Max", 1.0f);
    }
    return range;
}

std::shared_ptr<Engine::AudioMixerGroup> FindGroup(const Engine::AudioMixer* mixer, const std::string& name) {
    if (!mixer || name.empty()) return nullptr;
    for (const auto& group : mixer->groups())
        if (group->name() == name) return group;
    return nullptr;
}

}  // namespace

std::shared_ptr<KVAudioConfig> KVAudioConfig::Parse(std::string_view json, const Engine::AudioMixer* mixer,
                                                    Engine::AudioClipLibrary& clips) {
    try {
        const auto doc = nlohmann::json::parse(json);
        auto config = std::make_shared<KVAudioConfig>();
        for (const auto& item : doc.at("audioEntries")) {
            KVAudioConfigEntry entry;
            // The name is the one required field: an entry without it throws, and the entries
            // already read are lost with it.
            entry.soundName = item.at("soundName").get<std::string>();
            // An entry without clips is still accepted; playing it is what logs an error.
            for (const auto& clipName : item.value("audioClips", nlohmann::json::array())) {
                if (auto clip = clips.Load(clipName.get<std::string>())) entry.audioClips.push_back(std::move(clip));
            }
            entry.audioGroup = FindGroup(mixer, item.value("audioGroup", std::string{}));
            // Looping is the default, so a one-shot sound has to say false or it plays until
            // stopped.
            entry.isLoop = item.value("isLoop", true);
            entry.simultaneous = item.value("simultaneous", 1);
            entry.cooldown = item.value("cooldown", 0.0);
            entry.Pitch = ReadRange(item, "Pitch");
            entry.Volume = ReadRange(item, "Volume");
            config->audioEntries.push_back(std::move(entry));
        }
        return config;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("KVAudioConfig: invalid description: ") + e.what());
        return nullptr;
    }
}

}  // namespace Quintara::Audio
