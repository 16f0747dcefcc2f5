#pragma once
#include <functional>
#include <memory>
#include <string>

#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {

// Opens a database file the game owns and checks it (pragma quick_check) before anything is
// written to it. A file that is not a sound SQLite database (foreign bytes, cut short, a failing
// check) is kept aside under a name that never replaces an earlier kept copy (<file>.corrupt,
// then <file>.corrupt.1, …, its -journal, -wal and -shm moved beside it under the same name), and
// only once that worked is a new database started in its place. An empty file is a new database.
class DatabaseFileCheck {
public:
    enum class Outcome {
        Sound,         // the file passed (or was missing or empty): opened as it is
        Unchecked,     // the check could not run (locked, unreadable): opened as it is
        KeptAside,     // damaged: kept aside, and a new database opened in its place
        NotKeptAside,  // damaged, and keeping it aside failed: left in place unchanged, not opened
    };
    struct Opened {
        Outcome outcome = Outcome::Sound;
        std::unique_ptr<SqliteConnection> connection;  // null only for NotKeptAside
        // One line for the log, empty for Sound: what was found, and where the file was kept or
        // why it could not be.
        std::string notice;
    };

    // Throws SqliteError when the file cannot be opened at all, as SqliteConnection does.
    static Opened Open(const std::string& path);

    // Hands over the opened connection with its notice logged: through `warn` when the file could
    // not be checked, through `error` when it was damaged. A damaged file that could not be kept
    // aside throws SqliteError, as a file that cannot be opened does (the caller has no database).
    using LogLine = std::function<void(const std::string&)>;
    static std::unique_ptr<SqliteConnection> Take(Opened& opened, const LogLine& warn, const LogLine& error);
};

}  // namespace Quintara::Persistence
