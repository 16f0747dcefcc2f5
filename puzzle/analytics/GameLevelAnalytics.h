#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/dao/CampaignType.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign
namespace Quintara::Nonogram {
class BaseLevelConfig;
class NonogramBoard;
class NonogramBoardPersistence;
class PowerupConfig;
}  // namespace Quintara::Nonogram

// The product-analytics level events: "game_level_started" and "game_level_finished" to
// AmplitudeAnalytics::PLATFORM, one object per event, built from the attempt's board, rows,
// package and campaign.
namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

// The level's two rows as they stand: the progress row, and the save-state row with its current
// painted and crossed tiles counted from the board (the stored counts are only refreshed by a save).
struct LevelRows {
    std::optional<Persistence::LevelProgressDao> progress;
    std::optional<Persistence::LevelSaveStateDao> state;

    static LevelRows Read(const Nonogram::NonogramBoard* board, const Nonogram::NonogramBoardPersistence* persistence);
};

class GameLevelAnalytics {
public:
    static constexpr const char* GRID_DATA_FORMAT = "{0}x{1}";
    static constexpr const char* UNDERLINE_CHAR = "_";
    static constexpr const char* DECIMAL_FORMAT = "{0:0.##}";

    virtual ~GameLevelAnalytics() = default;

    // The last "_"-separated piece of a level id; an id without "_" whole.
    static std::string ExtractLevelNameItself(const std::string& levelFullName);
    // The painted cells of a level's solution; 0 without a level.
    static int GetSolutionTotalPaintedTiles(const Nonogram::BaseLevelConfig* level);
    // The campaign type's name as the events report it ("Classic" … "Erased").
    static std::string CampaignTypeName(Campaign::CampaignType type);

    std::string guid;
    std::shared_ptr<Nonogram::NonogramBoard> board;
    const Nonogram::NonogramBoardPersistence* persistence = nullptr;
    std::shared_ptr<Campaign::PackageResourcesProvider> package;
    std::shared_ptr<Campaign::ICampaignProgression> campaign;
    std::string levelId;
    int levelIndex = -1;
    // Read when the event object is made; the level analytics may hand in the rows it kept.
    std::optional<Persistence::LevelSaveStateDao> levelState;
    std::optional<Persistence::LevelProgressDao> levelProgress;

protected:
    GameLevelAnalytics(std::string gameActivityId, std::shared_ptr<Nonogram::NonogramBoard> levelBoard,
                       const Nonogram::NonogramBoardPersistence* levelPersistence,
                       std::shared_ptr<Campaign::PackageResourcesProvider> levelPackage,
                       std::shared_ptr<Campaign::ICampaignProgression> levelCampaign);

    const Nonogram::BaseLevelConfig* BoardLevel() const;
    // The package's current level, else the board's.
    const Nonogram::BaseLevelConfig* CurrentLevel() const;
    int PackIndex() const;
    std::string LevelOrder() const;
    std::string GridFormat() const;
    int GridSize() const;
    int AttemptCount() const;
    bool IsVip() const;
    std::string TrackType() const;
    int IsLastInPack() const;
    int IsCurrentDaily() const;
};

class GameLevelStarted : public GameLevelAnalytics {
public:
    GameLevelStarted(std::string gameActivityId, std::shared_ptr<Nonogram::NonogramBoard> levelBoard,
                     const Nonogram::NonogramBoardPersistence* levelPersistence,
                     std::shared_ptr<Campaign::PackageResourcesProvider> levelPackage,
                     std::shared_ptr<Campaign::ICampaignProgression> levelCampaign)
        : GameLevelAnalytics(std::move(gameActivityId), std::move(levelBoard), levelPersistence,
                             std::move(levelPackage), std::move(levelCampaign)) {}
    void Send();
};

class GameLevelFinished : public GameLevelAnalytics {
public:
    // The preference counting the finished events of a level: "{0}_LevelFinishedCount" with its id.
    static constexpr const char* LevelFinishedCountKey = "{0}_LevelFinishedCount";

    GameLevelFinished(std::string gameActivityId, std::shared_ptr<Nonogram::NonogramBoard> levelBoard,
                      const Nonogram::NonogramBoardPersistence* levelPersistence,
                      std::shared_ptr<Campaign::PackageResourcesProvider> levelPackage,
                      std::shared_ptr<Campaign::ICampaignProgression> levelCampaign)
        : GameLevelAnalytics(std::move(gameActivityId), std::move(levelBoard), levelPersistence,
                             std::move(levelPackage), std::move(levelCampaign)) {}
    // Registers the package's start on a first-attempt win of its first level and counts the
    // level's finished events before sending.
    void Send(int reward, const std::vector<std::shared_ptr<Nonogram::PowerupConfig>>& powerUpUsed, int gotFocusAmount,
              int rewardedAdWatchedCount, bool skipped, bool wasRestart, bool wasFinished);
    static std::string LevelFinishedCountKeyOf(const std::string& id);
};

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
