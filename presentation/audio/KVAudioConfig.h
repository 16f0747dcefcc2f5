#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "presentation/audio/KVAudioConfigEntry.h"

namespace Engine {
class AudioClipLibrary;
class AudioMixer;
}  // namespace Engine

namespace Quintara::Audio {

// A list of sound entries, authored as JSON:
//   { "$type": "KVAudioConfig",
//     "audioEntries": [ { "soundName": "snd_popup_in", "audioClips": ["snd_popup_in"],
//                         "audioGroup": "SFX", "isLoop": false, "simultaneous": 1,
//                         "cooldown": 0, "Pitch": {"Min": 1, "Max": 1},
//                         "Volume": {"Min": 1, "Max": 1} } ] }
// Clips are found by name in the clip library; groups by name in the mixer (an entry whose group
// is missing or unknown keeps a null group). Clip names the library refuses or cannot find are
// logged and left out.
class KVAudioConfig {
public:
    static constexpr const char* TYPE_NAME = "KVAudioConfig";

    std::vector<KVAudioConfigEntry> audioEntries;

    // Null (logged) when the text is not such a description.
    static std::shared_ptr<KVAudioConfig> Parse(std::string_view json, const Engine::AudioMixer* mixer,
                                                Engine::AudioClipLibrary& clips);
};

}  // namespace Quintara::Audio
