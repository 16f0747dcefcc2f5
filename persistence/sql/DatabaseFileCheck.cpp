#include "persistence/sql/DatabaseFileCheck.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/OwnedFile.h"

namespace Quintara::Persistence {
namespace {

// Keeps the database aside by the owned-file rule (the first free "<path>.corrupt[.n]") and moves
// its sidecar files beside the kept copy under the same name, so that SQLite still finds them
// together; all or nothing. The kept name, or nothing with `why` set.
std::optional<std::string> KeepAside(const std::string& path, std::string& why) {
    const auto kept = Engine::OwnedFile::KeepAside(path, why);
    if (!kept) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> moved;
    for (const char* sidecar : SqliteConnection::kSidecars) {
        const std::string from = path + sidecar;
        const std::string to = kept->string() + sidecar;
        std::error_code ec;
        if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) continue;
        // Never over anything: RENAME_NOREPLACE fails with EEXIST when the name is taken.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            moved.emplace_back(from, to);
            continue;
        }
        // A sidecar left beside a new database would be taken for its journal: put back what was
        // moved, and keep nothing aside.
        why = "cannot move its " + std::string(sidecar) + " file to " + to + ": " + std::strerror(errno);
        moved.emplace_back(path, kept->string());
        for (const auto& [original, keptAs] : moved)
            ::renameat2(AT_FDCWD, keptAs.c_str(), AT_FDCWD, original.c_str(), RENAME_NOREPLACE);
        return std::nullopt;
    }
    return kept->string();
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

std::unique_ptr<SqliteConnection> DatabaseFileCheck::Take(Opened& opened, const LogLine& warn, const LogLine& error) {
    switch (opened.outcome) {
        case Outcome::Sound:
            break;
        case Outcome::Unchecked:
            warn(opened.notice);
            break;
        case Outcome::KeptAside:
            error(opened.notice);
            break;
        case Outcome::NotKeptAside:
            error(opened.notice);
            throw SqliteError(opened.notice, SQLITE_CORRUPT);
    }
    return std::move(opened.connection);
}

}  // namespace Quintara::Persistence
