/*
 * Turns legacy JSON documents into row objects and hands them to PersistentOperationQueue. The
 * conversions pick their documents by file name, parse them through ParseOrReport, read the row id
 * from the file name or from member names, and fill the remaining fields from the JSON. Levels and
 * packs have a separate convert function, which Migrate and Amalgamate share: the first queues the
 * result as it is, the second combines it with the row already in the database. Nothing is kept
 * between calls apart from constant name tables.
 */
#include "migration/parser/RowMigrations.h"

#include <cmath>
#include <exception>
#include <unordered_map>

#include "economy/softcurrency/PackageCredits.h"
#include "engine/core/Debug.h"
#include "framework/util/TextFormat.h"
#include "migration/legacy/MigrationFailures.h"
#include "nonogram/board/NonogramBoardSerializer.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/WhatsNewSeenDao.h"
#include "persistence/files/PersistentOperationQueue.h"

namespace Quintara::Migration {
namespace {

using Persistence::LevelProgressDao;
using Persistence::PersistentOperationQueue;
using Persistence::KVLegacyDao::TableToDBDao;

// Matches anywhere in the text and is case-sensitive, so a file filter built on it does not prove
// that the name starts or ends with the part.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The name between a prefix and a suffix of known lengths; none (reported) when the name is too short.
std::optional<std::string> Middle(const std::string& name, size_t prefixLength, size_t suffixLength) {
    // The sizes are unsigned, so without this check the subtraction below would wrap around for a
    // short name.
    if (name.size() < prefixLength + suffixLength) {
        ReportMigrationFailure("Skipping the document '" + name + "': its name is too short for its pattern.");
        return std::nullopt;
    }
    // Cuts by length without comparing the text. "PackEasySavedState.json" has 23 characters;
    // taking off 4 and 15 leaves the 4 of "Easy". A name of exactly 19 gives an empty string
    // rather than none, so callers that need an id must check for that too.
    return name.substr(prefixLength, name.size() - prefixLength - suffixLength);
}

// Turns a parse exception into an empty result, so one broken document costs only its own rows and
// the caller's loop goes on.
std::optional<JsonHelper::Node> ParseOrReport(const TableToDBDao& row) {
    try {
        return JsonHelper::ParseJson(row.content);
    } catch (const std::exception& error) {
        ReportMigrationFailure("The document '" + row.file + "' does not parse: " + error.what());
        return std::nullopt;
    }
}

// Only the document's token is lowercased, so the expected value must be passed in lower case. A
// missing key gives false whatever value is asked for: a test for "false" is therefore not the
// opposite of a test for "true".
bool TokenIs(const JsonHelper::Node& document, const std::string& key, const std::string& lowerCaseValue) {
    return document.contains(key) && JsonHelper::InvariantLower(JsonHelper::TokenText(document[key])) == lowerCaseValue;
}

// The grid of a mode object: a JSON array, or a text holding one.
std::string GridText(const JsonHelper::Node& mode) {
    // A mode without a grid gives an empty text, which is still passed on to the board conversion.
    if (!mode.contains("grid")) return {};
    const auto& grid = mode["grid"];
    return grid.is_string() ? grid.get<std::string>() : grid.dump();
}

}  // namespace

// Goes by name alone and takes the first of several equal names; callers check for empty content
// themselves. The pointer refers into the vector and is valid only while that vector is alive and
// unchanged.
const TableToDBDao* FirstDocument(const LegacyDocuments& documents, const std::string& file) {
    for (const auto& row : documents)
        if (row.file == file) return &row;
    return nullptr;
}

void LevelSaveStateMigration::Migrate(const LegacyDocuments& dataSource, const Database& database) {
    using Persistence::LevelSaveStateDao;
    // ParseOrReport deals with broken text one document at a time. This outer handler catches what
    // fails afterwards, such as a board conversion that throws, and it ends the whole loop, so the
    // documents after the failing one are not converted.
    try {
        for (const auto& row : dataSource) {
            if (!Contains(row.file, LevelSaveStateDao::filePrefix) || row.content.empty()) continue;
            const auto document = ParseOrReport(row);
            if (!document) continue;
            const auto id = Middle(row.file, std::string(LevelSaveStateDao::filePrefix).size(),
                                   std::string(LevelSaveStateDao::fileExtension).size());
            if (!id) continue;
            LevelSaveStateDao state;
            state.Id = *id;
            // Points into the parsed document of this iteration, so it must not be used beyond it.
            const JsonHelper::Node* mode = nullptr;
            // Expert is tested first and wins if a document holds both modes. Its id gets a suffix
            // so that the expert board does not share an id with the classic board of the same
            // level. A document with neither mode has no board to carry over and is skipped.
            if (document->contains(LevelSaveStateDao::expert)) {
                state.Id += LevelSaveStateDao::expertLevelSuffix;
                mode = &(*document)[LevelSaveStateDao::expert];
            } else if (document->contains(LevelSaveStateDao::classic)) {
                mode = &(*document)[LevelSaveStateDao::classic];
            } else {
                continue;
            }
            if (document->contains(LevelSaveStateDao::currentStatistics)) {
                const auto& statistics = (*document)[LevelSaveStateDao::currentStatistics];
                // The presence of the zoom counter decides for the whole group: without it none of
                // the seven counters is read and the row keeps its defaults.
                if (statistics.is_object() && statistics.contains(LevelSaveStateDao::zoomChanges)) {
                    state.ZoomChanges = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::zoomChanges);
                    state.CurrentPaintedTiles = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::paintedTiles);
                    state.TotalPaintedTiles = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::paintedTotal);
                    state.TilesFromSolution = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::tilesFromSolution);
                    state.TotalCrossedTiles = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::xTotal);
                    state.CurrentCrossedTiles = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::xUsed);
                    state.ToolChangesCount = JsonHelper::ChildToInt(statistics, LevelSaveStateDao::toolChange);
                }
            }
            if (mode->contains(LevelSaveStateDao::analytics))
                state.PowerupsUsed =
                    JsonHelper::ChildToInt((*mode)[LevelSaveStateDao::analytics], LevelSaveStateDao::tips_used);
            state.PlaytimeInSeconds = JsonHelper::ChildToFloat(*mode, LevelSaveStateDao::time);
            // GridText accepts both stored forms, so the board conversion receives JSON text
            // whether the grid was an array or a string.
            state.GridState = Nonogram::NonogramBoardSerializer::LegacyJsonToNewJson(GridText(*mode));
            PersistentOperationQueue::Enqueue(database, state);
        }
    } catch (const std::exception& error) {
        // The boards queued so far stay queued; the step counts as done.
        ReportMigrationFailure(std::string("Saved boards: ") + error.what());
        Engine::Debug::LogError(std::string("[Migration] ") + error.what());
    }
}

// The position in this list is the numeric LevelType value, so the order must follow the enum. The
// lowercased names are also the member names looked up in the level documents.
std::vector<std::string> LevelProgressDaoMigration::GetLevelTypes() { return {"Classic", "Expert", "Daily"}; }

// Maps a name to its enum value by list position, so "Expert" at index 1 becomes the level type
// with value 1. The comparison is case-sensitive, and an unknown name throws
// std::invalid_argument.
LevelProgressDao::LevelType LevelProgressDaoMigration::GetLevelType(const std::string& name) {
    const auto names = GetLevelTypes();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<LevelProgressDao::LevelType>(i);
    throw std::invalid_argument(KVKit::TextFormat::Format(InvalidEnumErrorMessage, name, "LevelType"));
}

// Cuts each end only where it really matches, unlike Middle, which cuts by length.
// "savedState-levelId_12.json" becomes "12", and a name with neither part comes back unchanged.
std::string LevelProgressDaoMigration::GetLevelId(const TableToDBDao& row, const std::string& prefix,
                                                  const std::string& extension) {
    std::string id = row.file;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (id.rfind(prefix, 0) == 0) id.erase(0, prefix.size());
    // The length is compared first because the unsigned subtraction would wrap for an id shorter
    // than the extension.
    if (id.size() >= extension.size() && id.compare(id.size() - extension.size(), extension.size(), extension) == 0)
        id.erase(id.size() - extension.size());
    return id;
}

// Uses the first high score document that has content. If there is none, or it does not parse, the
// result is an empty object: key lookups then find nothing and the level times come from the level
// documents instead.
JsonHelper::Node LevelProgressDaoMigration::GetHighScoreFileContent(const LegacyDocuments& dataSource) {
    for (const auto& row : dataSource) {
        if (row.file != HighScoreJsonFile || row.content.empty()) continue;
        try {
            return JsonHelper::ParseJson(row.content);
        } catch (const std::exception&) {
            break;
        }
    }
    return JsonHelper::Node::object();
}

// Gives one row for each mode found in a document, so a single file with classic and expert data
// yields two rows, for example "levelId_12" and "levelId_12_Expert". An exception outside parsing
// stops the loop, but the rows built before it are still returned and used by both callers.
std::vector<LevelProgressDao> LevelProgressDaoMigration::ConvertToLevelProgressDao(const LegacyDocuments& dataSource) {
    std::vector<LevelProgressDao> rows;
    const auto highScores = GetHighScoreFileContent(dataSource);
    try {
        for (const auto& row : dataSource) {
            if (!Contains(row.file, FilePrefix)) continue;
            const std::string levelNumber = GetLevelId(row, FilePrefix, FileExtension);
            const auto document = ParseOrReport(row);
            if (!document) continue;
            for (const auto& typeName : GetLevelTypes()) {
                const std::string member = JsonHelper::InvariantLower(typeName);
                if (!document->contains(member)) continue;
                LevelProgressDao::LevelType type;
                try {
                    type = GetLevelType(typeName);
                } catch (const std::invalid_argument& error) {
                    Engine::Debug::LogError(std::string("[Migration] ") + error.what());
                    continue;
                }
                const auto& mode = (*document)[member];
                LevelProgressDao progress;
                progress.Id = KVKit::TextFormat::Format(LevelIdFormat, levelNumber);
                if (type == LevelProgressDao::LevelType::Expert) progress.Id += ExpertLevelSuffix;
                // The number is carried over unchanged, so LevelType and CampaignType must give
                // the same mode the same value.
                progress.Type = static_cast<Campaign::CampaignType>(type);
                progress.Completed = JsonHelper::ChildToBool(mode, WasCompleted);
                // Read from the document and not from the mode, so all rows from one document
                // share the same attempt count.
                progress.AttemptCount = JsonHelper::ChildToInt(*document, AttemptCount);
                // The level documents are not asked about purchases; because of this false, a
                // merge leaves the bought flag of today's row as it is.
                progress.Bought = false;
                int seconds = 0;
                // Classic and expert levels have their own high score keys. Daily levels get an
                // empty key, which sends them straight to the time stored in the mode.
                const std::string key = type == LevelProgressDao::LevelType::Classic
                                            ? KVKit::TextFormat::Format(HighScoreFormat, levelNumber)
                                        : type == LevelProgressDao::LevelType::Expert
                                            ? KVKit::TextFormat::Format(ExpertHighScoreFormat, levelNumber)
                                            : std::string();
                // An existing high score entry takes precedence even when it is unusable: with an
                // empty list or an unreadable first value, seconds stays 0 and the mode's time is
                // not consulted. Only the first list element is read, so a list of 95 and 120
                // gives 95.
                if (!key.empty() && highScores.contains(key)) {
                    const auto& entry = highScores[key];
                    if (entry.is_object() && entry.contains(HighScores) && entry[HighScores].is_array() &&
                        !entry[HighScores].empty()) {
                        int best = 0;
                        if (JsonHelper::TryParseInt(JsonHelper::TokenText(entry[HighScores][0]), best)) seconds = best;
                    }
                } else {
                    // Fractions are dropped, so 83.7 becomes 83. A time of 0.6 becomes 0 and
                    // therefore counts as no record below.
                    seconds = static_cast<int>(std::floor(JsonHelper::ChildToFloat(mode, Time)));
                }
                // Only a completed level has a best time, and 0 seconds is none.
                progress.FastestTimeInSeconds =
                    progress.Completed && seconds > 0 ? seconds : LevelProgressDao::NoRecordTime;
                rows.push_back(std::move(progress));
            }
        }
    } catch (const std::exception& error) {
        ReportMigrationFailure(std::string("Level progress: ") + error.what());
        Engine::Debug::LogError(std::string("[Migration] ") + error.what());
    }
    return rows;
}

void LevelProgressDaoMigration::Migrate(const LegacyDocuments& dataSource, const Database& database) {
    for (const auto& row : ConvertToLevelProgressDao(dataSource)) PersistentOperationQueue::Enqueue(database, row);
}

// Each legacy row is looked up by id among today's rows. Unknown ids are queued as converted, and
// known ids are queued again with the merged values. Without a database the lookup is empty, so
// every legacy row takes the first path.
void LevelProgressDaoMigration::Amalgamate(const LegacyDocuments& dataSource, const Database& database) {
    std::unordered_map<std::string, LevelProgressDao> current;
    if (database)
        for (auto& row : database->GetTable<LevelProgressDao>()) current.emplace(row.Id, std::move(row));
    for (const auto& legacy : ConvertToLevelProgressDao(dataSource)) {
        const auto found = current.find(legacy.Id);
        if (found == current.end()) {
            PersistentOperationQueue::Enqueue(database, legacy);
            continue;
        }
        // Starts from a copy of today's row, so fields not merged below, such as the type, keep
        // today's value. For example, 3 attempts today and 7 in the legacy row give 7, and best
        // times of 95 and 80 give 80.
        LevelProgressDao merged = found->second;
        merged.Bought = merged.Bought || legacy.Bought;
        merged.Completed = merged.Completed || legacy.Completed;
        merged.AttemptCount = std::max(merged.AttemptCount, legacy.AttemptCount);
        merged.FastestTimeInSeconds = std::min(merged.FastestTimeInSeconds, legacy.FastestTimeInSeconds);
        PersistentOperationQueue::Enqueue(database, merged);
    }
}

// Legacy expert packs carry "Expert" in front, today's ids carry it at the end. The map is built
// on the first call and shared afterwards, which is why it can be returned by reference.
const std::map<std::string, std::string>& PackProgressDaoMigration::expertPackNameConversion() {
    static const std::map<std::string, std::string> conversion = {{"Expert_World", "World_Expert"},
                                                                  {"Expert_Sample", "Sample_Expert"},
                                                                  {"Expert_Professions", "Professions_Expert"},
                                                                  {"Expert_Objects", "Objects_Expert"},
                                                                  {"Expert_Easy", "Easy_Expert"},
                                                                  {"Expert_Animals", "Animals_Expert"}};
    return conversion;
}

// "PackExpert_EasySavedState.json" is first cut to "Expert_Easy" and then mapped to "Easy_Expert";
// ids outside the map pass through as they are. An empty result means the name held no id, and the
// conversion skips such a document.
std::string PackProgressDaoMigration::GetPackageId(const TableToDBDao& row) {
    const auto id = Middle(row.file, std::string(filePrefix).size(), std::string(fileSuffix).size());
    if (!id) return {};
    const auto& conversion = expertPackNameConversion();
    const auto found = conversion.find(*id);
    return found == conversion.end() ? *id : found->second;
}

std::vector<Persistence::PackProgressDao> PackProgressDaoMigration::ConvertToPackProgressDao(
    const LegacyDocuments& dataSource, const PackageOwned& owned) {
    std::vector<Persistence::PackProgressDao> rows;
    for (const auto& row : dataSource) {
        // The capital S matters: "savedState-levelId_12.json" does not contain this suffix, so
        // level documents are not taken for packs.
        if (!Contains(row.file, fileSuffix)) continue;
        const auto document = ParseOrReport(row);
        if (!document) continue;
        const std::string id = GetPackageId(row);
        if (id.empty()) continue;
        Persistence::PackProgressDao progress;
        progress.Id = id;
        // A missing member reads as false, so a pack without these flags counts as neither
        // finished nor new.
        progress.Completed = TokenIs(*document, finished, "true");
        progress.IsNew = TokenIs(*document, isNew, "true");
        // The ownership question uses the converted id, so the callback must know packs by today's
        // names. An empty callback falls back to the game's package credits.
        progress.Bought = owned ? owned(id) : Economy::PackageCredits::IsCreditAboveZero(id);
        rows.push_back(std::move(progress));
    }
    return rows;
}

void PackProgressDaoMigration::Migrate(const LegacyDocuments& dataSource, const Database& database,
                                       const PackageOwned& owned) {
    for (const auto& row : ConvertToPackProgressDao(dataSource, owned))
        PersistentOperationQueue::Enqueue(database, row);
}

// Follows the same scheme as the level merge: rows missing today are queued as converted, and the
// others are combined by id. Ownership is asked for again during the conversion, so a pack whose
// credit is above zero now becomes bought even if today's row says otherwise.
void PackProgressDaoMigration::Amalgamate(const LegacyDocuments& dataSource, const Database& database,
                                          const PackageOwned& owned) {
    std::unordered_map<std::string, Persistence::PackProgressDao> current;
    if (database)
        for (auto& row : database->GetTable<Persistence::PackProgressDao>()) current.emplace(row.Id, std::move(row));
    for (const auto& legacy : ConvertToPackProgressDao(dataSource, owned)) {
        const auto found = current.find(legacy.Id);
        if (found == current.end()) {
            PersistentOperationQueue::Enqueue(database, legacy);
            continue;
        }
        // IsNew is not merged, so the legacy flag matters only for packs that have no row today.
        auto merged = found->second;
        merged.Completed = merged.Completed || legacy.Completed;
        merged.Bought = merged.Bought || legacy.Bought;
        PersistentOperationQueue::Enqueue(database, merged);
    }
}

// Gets the powerup type from the file name and the flags from the content. A document that does
// not parse is reported before its type is looked at, while an unknown type is dropped without a
// report.
std::optional<Persistence::PowerupDao> PowerupDaoMigration::CreatePowerupDao(const TableToDBDao& row) {
    if (row.file.empty()) return std::nullopt;
    std::string typeName = row.file;
    // Removes every occurrence of both parts, so "booster-RandomLine.json" becomes "RandomLine".
    // Each pass shortens the name, which ends the loop; an empty part would be found forever, so
    // neither constant may be empty.
    for (const std::string& cut : {std::string(filePrefix), std::string(fileExtension)})
        for (size_t at; (at = typeName.find(cut)) != std::string::npos;) typeName.erase(at, cut.size());
    const auto document = ParseOrReport(row);
    if (!document) return std::nullopt;
    // The index becomes the PowerupType value and with it the row id: "RandomLine" at index 1 gets
    // the value 1. Reordering this list would assign the saved flags to other powerups.
    static const std::vector<std::string> names = {"ScatterReveal", "RandomLine", "ChooseLine", "ErrorScan"};
    std::optional<Nonogram::PowerupType> type;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == typeName) type = static_cast<Nonogram::PowerupType>(i);
    if (!type) return std::nullopt;
    Persistence::PowerupDao powerup;
    powerup.Id = *type;
    // The legacy flag has the opposite sense. Only an explicit false unlocks the powerup; a
    // missing "locked" leaves it locked.
    powerup.Unlocked = TokenIs(*document, "locked", "false");
    powerup.Used = document->contains("used") && JsonHelper::TokenText((*document)["used"]) == "true";
    // No tutorial state is read from the document, so each converted powerup starts with its
    // tutorial unseen.
    powerup.TutorialSeen = false;
    return powerup;
}

void PowerupDaoMigration::Migrate(const LegacyDocuments& dataSource, const Database& database) {
    for (const auto& row : dataSource) {
        if (!Contains(row.file, filePrefix)) continue;
        if (const auto powerup = CreatePowerupDao(row)) PersistentOperationQueue::Enqueue(database, *powerup);
    }
}

void CompletedSurveyMigration::Migrate(const LegacyDocuments& dataSource, const Database& database) {
    const auto* row = FirstDocument(dataSource, SurveyFile);
    if (!row || row->content.empty()) return;
    const auto document = ParseOrReport(*row);
    if (!document) return;
    // The member names are the survey ids. The values are not read, so being listed is enough to
    // count as completed.
    for (const auto& [name, value] : document->items()) {
        Persistence::CompletedSurveyDao survey;
        survey.Id = name;
        PersistentOperationQueue::Enqueue(database, survey);
    }
}

// Collects steps from two independent sources. A missing or broken settings document costs only
// the three steps read from it, and the daily explanation is still looked up in the fields.
void CompletedOnboardingMigration::Migrate(const LegacyDocuments& tableSource, const LegacyFields& persistenceSource,
                                           const Database& database) {
    using Persistence::CompletedOnboarding;
    const auto queue = [&](CompletedOnboarding step) {
        Persistence::CompletedOnboardingDao row;
        row.Id = step;
        PersistentOperationQueue::Enqueue(database, row);
    };
    const auto* settings = FirstDocument(tableSource, "KVSettingsFile.json");
    if (settings && !settings->content.empty()) {
        // A parsed document without "firstPlay" counts as already played, whereas without a
        // settings document the first play step is not queued at all.
        if (const auto document = ParseOrReport(*settings)) {
            if (TokenIs(*document, "ExpertUnlockedAlert", "true")) queue(CompletedOnboarding::ExpertUnlockedAlert);
            // "firstPlay" stays true until the first play happened.
            if (!document->contains("firstPlay") || TokenIs(*document, "firstPlay", "false"))
                queue(CompletedOnboarding::FirstPlay);
            if (TokenIs(*document, "First_Steps_PackComplete_ReturnedToLobby", "true"))
                queue(CompletedOnboarding::FirstStepsPackCompleteReturnedToLobby);
        }
    }
    // The field's presence is what counts; its value is not looked at. Stopping at the first match
    // keeps a repeated field from queuing the same step twice.
    for (const auto& field : persistenceSource)
        if (field.file_name == "BuyDailyData" && field.field_name == "seenExplanation") {
            queue(CompletedOnboarding::SeenDailyExplanation);
            break;
        }
}

void WhatsNewSeenMigration::Migrate(const LegacyDocuments& dataSource, const Database& database) {
    const auto* row = FirstDocument(dataSource, WhatsNewFile);
    if (!row || row->content.empty()) return;
    const auto document = ParseOrReport(*row);
    if (!document) return;
    for (const auto& [name, value] : document->items()) {
        // Members without the marker are passed over, so the document may hold other entries. A
        // name that has it can still yield no row from CreateWhatsNewDao and is then left out.
        if (!Contains(name, Persistence::WhatsNewSeenDao::WhatsNew)) continue;
        if (const auto seen = Persistence::WhatsNewSeenDao::CreateWhatsNewDao(name))
            PersistentOperationQueue::Enqueue(database, *seen);
    }
}

}  // namespace Quintara::Migration
