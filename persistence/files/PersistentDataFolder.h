#pragma once
#include <filesystem>
#include <string_view>

namespace Quintara::Persistence {

// The app's persistent data folder as the storage classes see it: the engine's
// Application::PersistentDataPath() (the --data-dir option, $QUINTARA_DATA_DIR, $XDG_DATA_HOME
// or ~/.local/share, in that order) unless a folder was set here (tests).
class PersistentDataFolder {
public:
    static std::filesystem::path Get();
    // An empty path goes back to the engine's folder.
    static void Set(const std::filesystem::path& folder);

    // SQLite's longest path (its Unix file system's limit); a database's journal, the database
    // path followed by "-journal", must fit in it, so SQLite refuses a longer database path.
    static constexpr std::size_t kSqlitePathLimit = 512;
    static constexpr std::string_view kJournalSuffix = "-journal";

    // Throws std::runtime_error, one line naming the folder, when the existing folder cannot hold
    // the game's files: no file can be created in it (read-only, not ours), or the database file
    // longestDatabaseFile (a name) inside it would have a path longer than SQLite opens.
    static void CheckCanHoldFiles(const std::filesystem::path& folder, std::string_view longestDatabaseFile);
};

}  // namespace Quintara::Persistence
