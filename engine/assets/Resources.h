#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // The picture resource at `path`: its ".png" file, if any (the same paths are refused).
    static std::optional<std::filesystem::path> ResolvePicture(std::string_view path);
    // The texts of the ".json" files directly in `folder`, in the order of their names, each with
    // its resource path ("folder/name"); a missing folder gives none, a file that cannot be read is left out.
    static std::vector<std::pair<std::string, std::string>> LoadAllTexts(std::string_view folder);
};

}  // namespace Engine
