/*
 * Packs the game's and the library's files into one save archive and puts such an archive back on
 * disk. Creating raises the starting handlers, joins both path lists and hands them to the builder
 * with the fixture versions and the save id kept in the preferences. Restoring runs in fixed
 * phases: check versions and paths, stage copies beside the targets, raise the restoring handlers,
 * swap by renaming, clean up, then raise the restored handlers. A staging or swap failure triggers
 * a roll-back and an exception, while clean-up errors are ignored.
 */
#include "persistence/savearchive/KVSaveArchive.h"

#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/time/DateTime.h"
#include "framework/util/TextFormat.h"
#include "persistence/files/ByteFiles.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/savearchive/SaveFileBuilder.h"
#include "persistence/sql/SqliteConnection.h"

namespace Quintara::Persistence {

// The last three arguments are optional: null preferences, an empty root and an empty generator
// fall back to the shared preferences, the persistent data folder and GenerateUniqueString. The
// first three must not be null.
KVSaveArchive::KVSaveArchive(std::shared_ptr<IGameSaveManager> gameSaveManager,
                             std::shared_ptr<IFixtureVersionsProvider> fixtureVersionsProvider,
                             std::shared_ptr<std::vector<std::string>> libraryFilePaths,
                             std::shared_ptr<IPlayerPrefs> playerPrefs, std::filesystem::path filesRoot,
                             std::function<std::string()> uniqueString)
    : gameSaveManager_(std::move(gameSaveManager)),
      libraryPaths_(std::move(libraryFilePaths)),
      fixtureVersionsProvider_(std::move(fixtureVersionsProvider)),
      playerPrefs_(playerPrefs ? std::move(playerPrefs) : KVPlayerPrefs::SharedInstance()),
      filesRoot_(filesRoot.empty() ? PersistentDataFolder::Get() : std::move(filesRoot)),
      uniqueString_(uniqueString ? std::move(uniqueString) : GenerateUniqueString) {
    // The members are tested, not the parameters, which have been moved from by now. With several
    // nulls the first check here decides the name in the exception.
    if (!libraryPaths_) throw KVKit::ArgumentNullException("libraryFilePaths");
    if (!gameSaveManager_) throw KVKit::ArgumentNullException("gameSaveManager");
    if (!fixtureVersionsProvider_) throw KVKit::ArgumentNullException("fixtureVersionsProvider");
    // IsUnderRoot compares this path part by part with absolute, normalised paths, so it must have
    // the same form.
    filesRoot_ = std::filesystem::absolute(filesRoot_).lexically_normal();
}

// The three lists share one counter, so a token is unique across them; passing it to another
// event's unsubscribe removes nothing.
int KVSaveArchive::Add(Handlers& handlers, Handler handler) {
    const int token = nextToken_++;
    handlers.emplace_back(token, std::move(handler));
    return token;
}

void KVSaveArchive::Remove(Handlers& handlers, int token) {
    std::erase_if(handlers, [token](const auto& entry) { return entry.first == token; });
}

// Because the round runs over a copy, a handler unsubscribed during it is still called this time,
// and one added during it waits for the next.
void KVSaveArchive::Raise(const Handlers& handlers) {
    const Handlers copy = handlers;  // a handler may unsubscribe
    for (const auto& entry : copy)
        if (entry.second) entry.second();
}

int KVSaveArchive::SubscribeArchiveStarting(Handler handler) { return Add(archiveStarting_, std::move(handler)); }
void KVSaveArchive::UnsubscribeArchiveStarting(int token) { Remove(archiveStarting_, token); }
int KVSaveArchive::SubscribeSaveRestoring(Handler handler) { return Add(saveRestoring_, std::move(handler)); }
void KVSaveArchive::UnsubscribeSaveRestoring(int token) { Remove(saveRestoring_, token); }
int KVSaveArchive::SubscribeSaveRestored(Handler handler) { return Add(saveRestored_, std::move(handler)); }
void KVSaveArchive::UnsubscribeSaveRestored(int token) { Remove(saveRestored_, token); }

std::string KVSaveArchive::GenerateUniqueString() {
    const std::string device = Engine::Application::DeviceUniqueIdentifier();
    const KVKit::DateTime now = KVKit::DateTime::Now();
    const std::string time = KVKit::TextFormat::Format("{0:D2}/{1:D2}/{2:D4} {3:D2}:{4:D2}:{5:D2}", now.Month, now.Day,
                                                       now.Year, now.Hour, now.Minute, now.Second);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // The array's size counts the closing zero character: 63 bytes for 62 letters and digits, so
    // the last valid index is 63 - 2 = 61 and both bounds are inclusive.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    std::string letters;
    for (int i = 0; i < 10; ++i) letters += alphabet[pick(random)];
    return device + time + letters;
}

std::string KVSaveArchive::GetCurrentSaveId() {
    std::string id;
    // An empty stored id counts as none. A new id is stored at once, so later calls return the
    // same one.
    if (playerPrefs_->TryGet<std::string>(CURRENT_SAVE_ID, id) && !id.empty()) return id;
    id = uniqueString_();
    playerPrefs_->Set<std::string>(CURRENT_SAVE_ID, id);
    return id;
}

bool KVSaveArchive::CheckCompatibility(const SaveFileHeader* header) {
    if (!header) return false;
    // Only a newer archive is refused: with a current version of 4, an archive at 4 or 3 passes
    // and one at 5 does not. Both version numbers must pass.
    if (header->GameFixtureVersion > fixtureVersionsProvider_->GameFixtureVersion()) return false;
    if (header->LibraryFixtureVersion > fixtureVersionsProvider_->KVFixtureVersion()) return false;
    return true;
}

// Compares whole path parts after resolving ".." in the text of the path. With the root /data,
// /data/a.db is accepted, while /database/a.db and /data/../etc/a.db are not.
bool KVSaveArchive::IsUnderRoot(const std::filesystem::path& path) const {
    const auto full = std::filesystem::absolute(path).lexically_normal();
    auto p = full.begin();
    for (auto r = filesRoot_.begin(); r != filesRoot_.end(); ++r, ++p) {
        if (r->empty()) continue;
        if (p == full.end() || *p != *r) return false;
    }
    // Something must remain after the root's parts, so the root itself is not a valid target.
    return p != full.end();
}

void KVSaveArchive::RestoreSave(const SaveFile& saveFile) {
    if (!CheckCompatibility(saveFile.Header ? &*saveFile.Header : nullptr))
        throw KVKit::InvalidOperationException("Save file not compatible.");
    // Every path is checked before the first write, so one bad entry refuses the whole archive
    // with the disk untouched.
    for (const auto& [path, bytes] : saveFile.FilesInSave) {
        if (!IsUnderRoot(path)) throw std::runtime_error("Refused to restore a file outside the data folder: " + path);
    }

    // Stage every file beside its target and read it back before anything is replaced.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> staged;  // staged file, target
    auto discardStaged = [&staged] {
        std::error_code ec;
        for (const auto& [side, target] : staged) std::filesystem::remove(side, ec);
    };
    for (const auto& [path, bytes] : saveFile.FilesInSave) {
        std::filesystem::path target = std::filesystem::absolute(path).lexically_normal();
        std::filesystem::path side = target;
        side += ".restoring";
        // Recorded before the write, so that discardStaged also removes a partly written file.
        staged.emplace_back(side, target);
        std::string problem;
        std::vector<uint8_t> check;
        std::error_code ec;
        // The error code is not examined: without the folder the write below fails and reports the
        // problem.
        std::filesystem::create_directories(target.parent_path(), ec);
        if (!ByteFiles::WriteDurably(side, bytes, problem) || !ByteFiles::Read(side, check, problem) ||
            check != bytes) {
            discardStaged();
            throw std::runtime_error("Cannot restore " + path + (problem.empty() ? "" : ": " + problem));
        }
    }

    // Runs once all content is staged but while the targets still hold the old files; an archive
    // refused earlier never reaches these handlers.
    Raise(saveRestoring_);

    // Swap the staged files in, keeping each old file until every swap has worked.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> swapped;  // target, kept old file
    for (const auto& [side, target] : staged) {
        std::error_code ec;
        std::filesystem::path kept = target;
        kept += ".replaced";
        const bool hadOld = std::filesystem::exists(target, ec);
        // Both renames stay within one folder, so no content is copied. An error in the first
        // skips the second, and either one leads to the roll-back.
        if (hadOld) std::filesystem::rename(target, kept, ec);
        if (!ec) std::filesystem::rename(side, target, ec);
        if (ec) {
            const std::string message = ec.message();
            std::error_code ignored;
            // Covers the file being swapped right now, which is not in the swapped list yet: its
            // old version was moved aside but the new one did not arrive.
            if (hadOld && std::filesystem::exists(kept, ignored) && !std::filesystem::exists(target, ignored))
                std::filesystem::rename(kept, target, ignored);
            // Undoes the finished swaps, newest first. An empty second path means there was no old
            // file, so the new one is deleted; otherwise the old file is renamed back over it.
            for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) {
                if (it->second.empty())
                    std::filesystem::remove(it->first, ignored);
                else
                    std::filesystem::rename(it->second, it->first, ignored);
            }
            discardStaged();
            throw std::runtime_error("Cannot restore " + target.string() + ": " + message);
        }
        // The empty path records that the target did not exist before, which the roll-back relies
        // on.
        swapped.emplace_back(target, hadOld ? kept : std::filesystem::path());
    }
    // Starts only after every swap has worked, because deleting the kept files gives up the means
    // to roll back.
    for (const auto& [target, kept] : swapped) {
        std::error_code ec;
        if (!kept.empty()) std::filesystem::remove(kept, ec);
        // A journal or write-ahead log beside a replaced database belongs to the old content.
        for (const char* sidecar : SqliteConnection::kSidecars) {
            // The suffix is appended to the full file name, and this is done for each target,
            // whether or not it is a database.
            std::filesystem::path journal = target;
            journal += sidecar;
            std::filesystem::remove(journal, ec);
        }
    }

    Raise(saveRestored_);
}

SaveFile KVSaveArchive::CreateSave() {
    auto gameFilePaths = gameSaveManager_->GetFilesPathsToSave();
    // Checked before the event, so the starting handlers do not run for an archive that cannot be
    // built.
    if (!gameFilePaths) throw KVKit::ArgumentNullException("gameFilePaths");
    Raise(archiveStarting_);
    // A copy, so that adding the library's paths leaves the game's own list unchanged.
    std::vector<std::string> paths = *gameFilePaths;
    paths.insert(paths.end(), libraryPaths_->begin(), libraryPaths_->end());
    return SaveFileBuilder::CreateSaveFile(paths, fixtureVersionsProvider_->GameFixtureVersion(),
                                           fixtureVersionsProvider_->KVFixtureVersion(),
                                           gameSaveManager_->GetGameInformation(), GetCurrentSaveId());
}

}  // namespace Quintara::Persistence
