#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AudioMixer;
}

namespace Quintara::Audio {

// The audio assets of the resource folder: mixers are loaded once per resource path and shared,
// so the sound module and the game's audio service drive the same mixer.
class AudioResources {
public:
    static constexpr const char* FOLDER = "KVAudio";

    // One JSON asset of a folder: its resource path ("KVAudio/Master"), its text, and the value
    // of its top-level "$type" (empty when it has none or is not valid JSON).
    struct Entry {
        std::string path;
        std::string text;
        std::string type;
    };

    // The JSON assets directly in `folder` under the resource root, in name order.
    static std::vector<Entry> ListFolder(std::string_view folder);
    // The mixer at `path` (shared between callers and handed to the current audio system), or
    // null (logged) when there is none.
    static std::shared_ptr<Engine::AudioMixer> LoadMixer(std::string_view path);
    // The paths of every mixer asset in `folder`, in name order.
    static std::vector<std::string> FindMixers(std::string_view folder);
    // Forgets the shared mixers (tests, and a new resource root).
    static void ClearCache();
};

}  // namespace Quintara::Audio
