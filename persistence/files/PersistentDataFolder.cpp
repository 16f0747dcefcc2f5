/*
 * Decides which folder the storage classes use and checks whether a folder can hold their files.
 * Get and Set share one stored path under a mutex. CheckCanHoldFiles looks only at its arguments:
 * it first creates a probe file, then measures the longest path SQLite would need.
 */
#include "persistence/files/PersistentDataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

namespace Quintara::Persistence {
namespace {

// Function-local statics exist from their first use, so callers need not care about initialisation
// order between source files.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::filesystem::path& Stored() {
    static std::filesystem::path p;
    return p;
}

// Creates a file of a new name in the folder (never an existing one, never through a link) and
// removes it again; the reason when that fails, else empty.
std::string ProbeWrite(const std::filesystem::path& folder) {
    int error = 0;
    // A probe left by an earlier process with the same id gives EEXIST, and the next number is
    // tried; other errors end the loop at once.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path probe =
            folder / (".write-probe-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            if (::unlink(probe.c_str()) != 0) return std::strerror(errno);
            return {};
        }
        error = errno;
        if (error != EEXIST) break;
    }
    return std::strerror(error);
}

}  // namespace

std::filesystem::path PersistentDataFolder::Get() {
    {
        std::lock_guard lock(Mutex());
        if (!Stored().empty()) return Stored();
    }
    // Asked after the lock is released, which guards only the stored path.
    return Engine::Application::PersistentDataPath();
}

void PersistentDataFolder::Set(const std::filesystem::path& folder) {
    std::lock_guard lock(Mutex());
    Stored() = folder;
}

void PersistentDataFolder::CheckCanHoldFiles(const std::filesystem::path& folder,
                                             std::string_view longestDatabaseFile) {
    const std::string name = "the data folder \"" + folder.string() + "\"";
    if (const std::string reason = ProbeWrite(folder); !reason.empty())
        throw std::runtime_error(name + " cannot hold the game's files: no file can be created in it (" + reason + ")");
    // SQLite opens the path with links resolved.
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(folder, ec);
    // Falls back to the path with its links unresolved.
    if (ec) resolved = std::filesystem::absolute(folder, ec);
    // The 1 is the separator. A folder of 100 characters and "GamePersistence.db" (18) need 100 +
    // 1 + 18 + 8 = 127; for that name the longest folder is 512 - 1 - 18 - 8 = 485.
    const std::size_t journal = resolved.string().size() + 1 + longestDatabaseFile.size() + kJournalSuffix.size();
    if (journal > kSqlitePathLimit) {
        const std::size_t longest = kSqlitePathLimit - 1 - longestDatabaseFile.size() - kJournalSuffix.size();
        throw std::runtime_error(
            name + " cannot hold the game's databases: its full path is " + std::to_string(resolved.string().size()) +
            " characters long, and SQLite opens them only in a folder of at most " + std::to_string(longest));
    }
}

}  // namespace Quintara::Persistence
