#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace KVKit {

// Run-time settings by name: service keys and other values that must not live in the code or the
// repository. A name is looked up in the process environment first, then in an optional settings
// file (a flat JSON object of texts) kept outside the repository. Values are never logged.
//
// The file is read once, at the first lookup that needs it, under the rule of Engine::OwnedFile:
// a folder, a FIFO, a file that may not be read or one of more than 1 MiB is not read, and one
// line says so; invalid JSON, or an entry that is not a text, gets one warning naming the file
// (and the entry). Settings then come from what could be read, and from the environment. The game
// never writes the file, so a broken one stays where it is for its owner to mend.
class KVSettings {
public:
    static std::optional<std::string> Get(const std::string& name);
    // The settings file to read; an empty path means none. Read at the next lookup.
    static void SetSettingsFile(std::filesystem::path path);
    static const std::filesystem::path& SettingsFile();
    // Reads the settings file again at the next lookup (after it changed on disk).
    static void Reload();

private:
    static inline std::filesystem::path settingsFile_;
};

}  // namespace KVKit
