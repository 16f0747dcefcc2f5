#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;

// Finds clips by sound name in a list of folders, as "<name>.wav" or "<name>.ogg", first
// folder first, and keeps each clip once loaded. A name is a plain file stem: one with a path
// separator, "..", or a control character is refused, so configured names cannot reach files
// outside the folders.
class AudioClipLibrary {
public:
    // Searches the given folders.
    explicit AudioClipLibrary(std::vector<std::filesystem::path> folders);
    // The game's folders: the packaged data's "audio" folder, then the folder of generated sounds
    // when one is configured (Application::GeneratedAudioPath).
    static std::vector<std::filesystem::path> DefaultFolders();

    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    // The clip, or null (logged) when the name is refused or no folder holds it.
    std::shared_ptr<AudioClip> Load(std::string_view soundName);
    static bool IsValidName(std::string_view soundName);

private:
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> loaded_;
};

}  // namespace Engine
