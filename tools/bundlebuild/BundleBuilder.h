#pragma once
#include <filesystem>
#include <string>

namespace Quintara::BundleBuild {

// The content build's packing of one bundle source folder into one bundle file.
class BundleBuilder {
public:
    BundleBuilder() = delete;

    // Packs every file under `sourceFolder` (by relative path, in path order, deterministic bytes)
    // into `bundleFile`, creating its folder, and reads the result back as the game does. The
    // file's name is the bundle name. On failure `error` says why and no file is left at
    // `bundleFile`: an older one is removed too, so a stale bundle never outlives a failed build.
    static bool Build(const std::filesystem::path& sourceFolder, const std::filesystem::path& bundleFile,
                      std::string& error);
};

}  // namespace Quintara::BundleBuild
