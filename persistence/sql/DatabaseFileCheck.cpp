#include "persistence/sql/DatabaseFileCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace Quintara::Persistence {
namespace {

// The files SQLite keeps beside a database in its journal modes.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};
constexpr int kMaxKeptCopies = 1000;

// True when nothing is at `path`, not even a dangling link; false when something is, or when
// that cannot be told (`ec` then says why).
bool Free(const std::string& path, std::error_code& ec) {
    const auto type = std::filesystem::symlink_status(path, ec).type();
    if (type != std::filesystem::file_type::not_found) return false;
    ec.clear();
    return true;
}

// Moves `from` to `to`; fails with EEXIST rather than replace anything at `to`.
bool MoveWithoutReplacing(const std::string& from, const std::string& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        error = errno;
        return false;
    }
    // A file system without the flag: a new hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = errno;
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        error = errno;
        ::unlink(to.c_str());  // the file stays where it was, and only there
        return false;
    }
    return true;
}

// Moves the database and its sidecar files to the first free "<path>.corrupt[.n]"; all or
// nothing. The kept name, or the reason it failed.
std::optional<std::string> KeepAside(const std::string& path, std::string& why) {
    for (int n = 0; n < kMaxKeptCopies; ++n) {
        const std::string kept = path + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
        std::error_code ec;
        bool free = Free(kept, ec);
        for (const char* sidecar : kSidecars) free = free && Free(kept + sidecar, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        if (!free) continue;
        int error = 0;
        if (!MoveWithoutReplacing(path, kept, error)) {
            if (error == EEXIST) continue;  // taken meanwhile
            why = std::strerror(error);
            return std::nullopt;
        }
        std::vector<std::pair<std::string, std::string>> moved{{path, kept}};
        for (const char* sidecar : kSidecars) {
            std::error_code none;
            if (Free(path + sidecar, none)) continue;
            if (MoveWithoutReplacing(path + sidecar, kept + sidecar, error)) {
                moved.emplace_back(path + sidecar, kept + sidecar);
                continue;
            }
            // A sidecar left beside a new database would be taken for its journal: put back
            // what was moved, and keep nothing aside.
            why = std::string("moving ") + sidecar + ": " + std::strerror(error);
            for (const auto& [from, to] : moved) {
                int ignored = 0;
                MoveWithoutReplacing(to, from, ignored);
            }
            return std::nullopt;
        }
        return kept;
    }
    why = "every name up to " + path + ".corrupt." + std::to_string(kMaxKeptCopies - 1) + " is taken";
    return std::nullopt;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

DatabaseFileCheck::Opened DatabaseFileCheck::Open(const std::string& path) {
    Opened opened;
    opened.connection = std::make_unique<SqliteConnection>(path);
    std::string problem;
    bool damaged = false;
    try {
        // The check runs on the connection that will be used, after SQLite rolled back any hot
        // journal a killed run left behind: an interrupted write is not damage.
        auto check = opened.connection->Prepare("pragma quick_check(1)");
        if (check->Step() && check->GetText(0) != "ok") {
            damaged = true;
            problem = OneLine(check->GetText(0));
        }
    } catch (const SqliteError& e) {
        const int primary = e.Code() & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        problem = OneLine(e.what());
        if (!damaged) {
            opened.outcome = Outcome::Unchecked;
            opened.notice = "Database " + path + " could not be checked at open (" + problem + "); it is used as it is";
            return opened;
        }
    }
    if (!damaged) return opened;

    opened.connection.reset();  // closed before its files move
    std::string why;
    const auto kept = KeepAside(path, why);
    if (!kept) {
        opened.outcome = Outcome::NotKeptAside;
        opened.notice = "Database " + path + " is damaged (" + problem + ") and could not be kept aside (" + why +
                        "); it is left in place unchanged and not opened";
        return opened;
    }
    opened.connection = std::make_unique<SqliteConnection>(path);
    opened.outcome = Outcome::KeptAside;
    opened.notice =
        "Database " + path + " is damaged (" + problem + "); it was kept aside as " + *kept + " and a new one started";
    return opened;
}

}  // namespace Quintara::Persistence
