#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "migration/legacy/JsonHelper.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/dao/PersistenceDao.h"
#include "persistence/dao/PowerupDao.h"
#include "persistence/dao/TableToDBDao.h"
#include "persistence/sql/IDatabase.h"

namespace KVKit {
struct DateTime;
template <class T>
class Task;
}  // namespace KVKit

namespace Quintara::Campaign {
class IDailyCampaignProgression;
}

// The conversions of the previous generation's documents into today's rows. Each Migrate queues
// its rows on the deferred insert queue (PersistentOperationQueue) for `database`; nothing is
// written here. A document that does not parse is reported and skipped.
namespace Quintara::Migration {

using LegacyDocuments = std::vector<Persistence::KVLegacyDao::TableToDBDao>;
using LegacyFields = std::vector<Persistence::KVLegacyDao::PersistenceDao>;
using Database = std::shared_ptr<Persistence::IDatabase>;

// Unfinished boards ("savedState-…" documents).
class LevelSaveStateMigration {
public:
    static void Migrate(const LegacyDocuments& dataSource, const Database& database);
};

// Level progress ("savedState-levelId_<n>.json" and the high scores).
class LevelProgressDaoMigration {
public:
    static constexpr const char* FilePrefix = "savedState-levelId_";
    static constexpr const char* FileExtension = ".json";
    static constexpr const char* ExpertLevelSuffix = "_Expert";
    static constexpr const char* HighScoreJsonFile = "LevelsHighscores.json";
    static constexpr const char* WasCompleted = "wasCompleted";
    static constexpr const char* AttemptCount = "attemptCount";
    static constexpr const char* HighScores = "highScores";
    static constexpr const char* Time = "time";
    static constexpr const char* HighScoreFormat = "kHighscoreCategory_{0}";
    static constexpr const char* ExpertHighScoreFormat = "kHighscoreCategory_{0}_expert";
    static constexpr const char* LevelIdFormat = "levelId_{0}";
    static constexpr const char* InvalidEnumErrorMessage = "Tried to access unexistent value '{0}' for enum '{1}'";

    // A level without a best time of its own (none, or 0 seconds) gets "no best time".
    static std::vector<Persistence::LevelProgressDao> ConvertToLevelProgressDao(const LegacyDocuments& dataSource);
    static void Migrate(const LegacyDocuments& dataSource, const Database& database);
    // Merges with today's rows: completed or bought on either side, the larger attempt count and
    // the smaller best time.
    static void Amalgamate(const LegacyDocuments& dataSource, const Database& database);
    static JsonHelper::Node GetHighScoreFileContent(const LegacyDocuments& dataSource);
    static std::string GetLevelId(const Persistence::KVLegacyDao::TableToDBDao& row, const std::string& prefix,
                                  const std::string& extension);
    static std::vector<std::string> GetLevelTypes();
    static Persistence::LevelProgressDao::LevelType GetLevelType(const std::string& name);

    // One-off repairs of daily rows written by earlier versions, each guarded by a preference.
    static constexpr const char* DailyLevelTypeFixKey = "DailyLevelTypeFixKey";
    static constexpr const char* LastFutureDailyFixDateKey = "LastFutureDailyFixDateKey";
    static constexpr const char* UndoneCompletedDailiesNukedKey = "UndoneCompletedDailiesNukedKey";
    static constexpr int DAYS_IN_FUTURE_TO_CHECK = 45;
    static constexpr double DAYS_MARGIN_OF_SAFETY = 1.0;

    // Gives the daily campaign's rows the daily type; once. Fails without a daily campaign.
    static KVKit::Task<void> FixDailyLevelsProgressDaoType();
    // Deletes the progress and saved boards of days after tomorrow; at most once a UTC day.
    static KVKit::Task<void> FixFutureDailiesBeingCompleted(const Database& database);
    static KVKit::Task<std::vector<std::string>> GetListOfLevelIdsFromTheFuture(
        KVKit::DateTime firstDailyToBeDeleted, std::shared_ptr<Campaign::IDailyCampaignProgression> dailyCampaign);
    // Deletes the daily rows without a record time that were not bought, with their saved boards; once.
    static void NukeDailiesThatWereNeverPlayed(const Database& database);
};

// Package progress ("Pack<id>SavedState.json").
class PackProgressDaoMigration {
public:
    static constexpr const char* fileSuffix = "SavedState.json";
    static constexpr const char* filePrefix = "Pack";
    static constexpr const char* finished = "finished";
    static constexpr const char* isNew = "isNew";
    static const std::map<std::string, std::string>& expertPackNameConversion();

    // Whether a package's credit is above zero; none: asks the game's credit store.
    using PackageOwned = std::function<bool(const std::string& packageId)>;

    static std::vector<Persistence::PackProgressDao> ConvertToPackProgressDao(const LegacyDocuments& dataSource,
                                                                              const PackageOwned& owned = {});
    static void Migrate(const LegacyDocuments& dataSource, const Database& database, const PackageOwned& owned = {});
    static void Amalgamate(const LegacyDocuments& dataSource, const Database& database, const PackageOwned& owned = {});
    static std::string GetPackageId(const Persistence::KVLegacyDao::TableToDBDao& row);
};

// Powerups ("booster-<type>.json").
class PowerupDaoMigration {
public:
    static constexpr const char* filePrefix = "booster-";
    static constexpr const char* fileExtension = ".json";
    static void Migrate(const LegacyDocuments& dataSource, const Database& database);
    static std::optional<Persistence::PowerupDao> CreatePowerupDao(const Persistence::KVLegacyDao::TableToDBDao& row);
};

// Completed surveys, onboarding steps and seen what's-new screens.
class CompletedSurveyMigration {
public:
    static constexpr const char* SurveyFile = "SurveyModelCompletionPersistence.json";
    static void Migrate(const LegacyDocuments& dataSource, const Database& database);
};

class CompletedOnboardingMigration {
public:
    static void Migrate(const LegacyDocuments& tableSource, const LegacyFields& persistenceSource,
                        const Database& database);
};

class WhatsNewSeenMigration {
public:
    static constexpr const char* WhatsNewFile = "WhatsNewPersistence.json";
    static void Migrate(const LegacyDocuments& dataSource, const Database& database);
};

// The first document named `file` with content, or none.
const Persistence::KVLegacyDao::TableToDBDao* FirstDocument(const LegacyDocuments& documents, const std::string& file);

}  // namespace Quintara::Migration
