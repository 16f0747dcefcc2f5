#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subscription.h"
#include "puzzle/analytics/GameLevelAnalytics.h"
#include "nonogram/levels/NonogramGameMode.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign
namespace Quintara::Nonogram {
class NonogramBoard;
class NonogramBoardPersistence;
class PowerupConfig;
class SkippedTutorialSignal;
}  // namespace Quintara::Nonogram

namespace Quintara::Analytics {

// The level events of one attempt: "game_level_started" and "game_level_finished" in the older
// parameter set to the default platforms, each followed by its product-analytics twin, and the
// "game_level" user property. The facade delivers nothing in this edition; a recorder plugged
// into it keeps what was sent.
class NonogramAnalytics {
public:
    static constexpr const char* GameLevelStarted = "game_level_started";
    static constexpr const char* GameLevelFinished = "game_level_finished";
    static constexpr const char* GameLevelProperty = "game_level";

    NonogramAnalytics(std::shared_ptr<Nonogram::NonogramBoard> levelBoard,
                      Nonogram::NonogramBoardPersistence* levelPersistence,
                      std::shared_ptr<Campaign::PackageResourcesProvider> levelPackage,
                      std::shared_ptr<Campaign::ICampaignProgression> levelCampaign);
    ~NonogramAnalytics();
    NonogramAnalytics(const NonogramAnalytics&) = delete;
    NonogramAnalytics& operator=(const NonogramAnalytics&) = delete;
    void Dispose();

    // "{order}|{package id}|{level id without "levelId_"}|{index + 1}"; order is the package's
    // place in the campaign's path, else among its extra packages, from 1, and 0 in neither.
    void SetGameLevelUserProperty();
    void SendGameStartedAnalytics(const std::string& guid, bool isRestart);
    // Keeps the level's rows as the attempt left them, before its completion is recorded: the
    // finished events then report the attempt's counters, whether the level was new and whether
    // the time beat the earlier best, rather than the rows the completion rewrote.
    void KeepRowsBeforeCompletion();
    void SendGameFinishedAnalytics(Nonogram::NonogramGameMode nonogramGameMode, const std::string& guid,
                                   int levelFinishedReward,
                                   const std::vector<std::shared_ptr<Nonogram::PowerupConfig>>& powerupUsed,
                                   int gotFocusAmount, int rewardedAdWatchedCount, bool levelFinished, bool skipped,
                                   bool wasRestart);

    // "{digit}{index:D2}": the digit of the campaign type (classic 0, or 1 for an extra package;
    // expert 2, daily 3, special 4, erased 5), then the package's index in the campaign's path or
    // extra packages. Nothing (sent as "null") for a package in neither or a campaign type
    // without a digit.
    std::optional<std::string> GetPackPosition() const;
    // The campaign the level's records count for: a surprise level's own package campaign.
    std::shared_ptr<Campaign::ICampaignProgression> ActualCampaign() const;
    bool SkippedTutorial() const { return skippedTutorial_; }

    // A new game activity id: 128 random bits in the 8-4-4-4-12 hexadecimal form.
    static std::string NewGuid();

private:
    void OnTutorialSkipped(const Nonogram::SkippedTutorialSignal* signal);
    const Nonogram::BaseLevelConfig* CurrentLevel() const;
    std::string CurrentLevelId() const;
    int CurrentLevelIndex() const;
    int GetSolutionTotalPaintedTiles();
    std::optional<std::string> DailyDate() const;
    std::string GridSize() const;

    std::shared_ptr<Nonogram::NonogramBoard> board_;
    Nonogram::NonogramBoardPersistence* persistence_;
    std::shared_ptr<Campaign::PackageResourcesProvider> package_;
    std::shared_ptr<Campaign::ICampaignProgression> campaign_;
    int solutionTileCount_ = -1;
    bool skippedTutorial_ = false;
    std::optional<QuintaraAmplitudeAnalytics::LevelRows> keptRows_;
    Engine::Subscription tutorialSkipped_;
};

}  // namespace Quintara::Analytics
