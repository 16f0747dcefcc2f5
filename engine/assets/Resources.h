#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Resource assets by path from the packaged data folder's "resources" folder. A path is given
// without its extension ("BuildConfig", "audio/Mixer") and found as the first existing file of
// path + ".json", ".txt" or ".bytes". Paths that are absolute or hold "." / ".." segments,
// backslashes or empty segments are refused (logged), so a path can never leave the folder.
class Resources {
public:
    // The folder searched: by default Application::PackagedDataPath() / "resources".
    static std::filesystem::path Root();
    // Replaces the folder (tests); an empty path goes back to the default.
    static void SetRoot(std::filesystem::path root);

    static std::optional<std::string> LoadText(std::string_view path);
    static bool Exists(std::string_view path);
    // The file that `path` resolves to, if any.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
};

}  // namespace Engine
