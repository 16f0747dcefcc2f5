#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace KVKit {

// Run-time settings by name: service keys and other values that must not live in the code or the
// repository. A name is looked up in the process environment first, then in an optional settings
// file (a flat JSON object of texts) kept outside the repository. Values are never logged.
class KVSettings {
public:
    static std::optional<std::string> Get(const std::string& name);
    // The settings file to read; an empty path means none. The file is read again on every lookup.
    static void SetSettingsFile(std::filesystem::path path);
    static const std::filesystem::path& SettingsFile();

private:
    static inline std::filesystem::path settingsFile_;
};

}  // namespace KVKit
