/*
 * Resolves a sound name to an AudioClip by trying the folders in order and, inside each, .wav
 * before .ogg. Load looks among the clips already loaded, then checks the name, then searches the
 * disk. Only successful loads are remembered, so a name that failed is searched for again on the
 * next call.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <system_error>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace Engine {

AudioClipLibrary::AudioClipLibrary(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

std::vector<std::filesystem::path> AudioClipLibrary::DefaultFolders() {
    std::vector<std::filesystem::path> folders{Application::PackagedDataPath() / "audio"};
    // Added last, so a packaged sound wins over a generated one of the same name.
    if (auto generated = Application::GeneratedAudioPath()) folders.push_back(std::move(*generated));
    return folders;
}

bool AudioClipLibrary::IsValidName(std::string_view soundName) {
    if (soundName.empty() || soundName == "." || soundName.find("..") != std::string_view::npos) return false;
    // The unsigned cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from
    // counting as control characters.
    for (char c : soundName)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::shared_ptr<AudioClip> AudioClipLibrary::Load(std::string_view soundName) {
    if (auto it = loaded_.find(soundName); it != loaded_.end()) return it->second;
    if (!IsValidName(soundName)) {
        Debug::LogError("AudioClipLibrary: refused sound name \"" + std::string(soundName) + "\"");
        return nullptr;
    }
    for (const auto& folder : folders_) {
        for (const char* extension : {".wav", ".ogg"}) {
            const auto path = folder / (std::string(soundName) + extension);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            auto clip = AudioClip::LoadFromFile(path);
            // A file that exists but does not load ends the search; the other extension and later
            // folders are not tried instead.
            if (!clip) return nullptr;
            loaded_.emplace(std::string(soundName), clip);
            return clip;
        }
    }
    Debug::LogError("AudioClipLibrary: no clip for sound \"" + std::string(soundName) + "\"");
    return nullptr;
}

}  // namespace Engine
