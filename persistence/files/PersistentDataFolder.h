#pragma once
#include <filesystem>

namespace Quintara::Persistence {

// The app's persistent data folder as the storage classes see it: the engine's
// Application::PersistentDataPath() (the --data-dir option, $QUINTARA_DATA_DIR, $XDG_DATA_HOME
// or ~/.local/share, in that order) unless a folder was set here (tests).
class PersistentDataFolder {
public:
    static std::filesystem::path Get();
    // An empty path goes back to the engine's folder.
    static void Set(const std::filesystem::path& folder);
};

}  // namespace Quintara::Persistence
