#pragma once
#include <memory>
#include <string>
#include <vector>

#include "puzzle/levels/NonogramGameMode.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign
namespace Quintara::Nonogram {
class NonogramBoard;
class NonogramBoardPersistence;
class PowerupConfig;
}  // namespace Quintara::Nonogram

namespace Quintara::Analytics {

// The level events of one play, handed to the analytics facade (which delivers nothing in
// this edition; a recorder plugged into it keeps them).
class NonogramAnalytics {
public:
    static constexpr const char* GameLevelStarted = "game_level_started";
    static constexpr const char* GameLevelFinished = "game_level_finished";

    NonogramAnalytics(std::shared_ptr<Nonogram::NonogramBoard> board, Nonogram::NonogramBoardPersistence* persistence,
                      std::shared_ptr<Campaign::PackageResourcesProvider> package,
                      std::shared_ptr<Campaign::ICampaignProgression> campaign);

    // "game_level" = "{order}|{package id}|{level id without its prefix}|{position}"; order and
    // position are 0 while no package list is known.
    void SetGameLevelUserProperty();
    void SendGameStartedAnalytics(const std::string& guid, bool isRestart);
    void SendGameFinishedAnalytics(Nonogram::NonogramGameMode mode, const std::string& guid, int levelFinishedReward,
                                   const std::vector<std::shared_ptr<Nonogram::PowerupConfig>>& powerupUsed,
                                   int gotFocusAmount, int rewardedAdWatchedCount, bool levelFinished, bool skipped,
                                   bool wasRestart);
    void Dispose() {}

    // A new play identifier: 128 random bits in the 8-4-4-4-12 hexadecimal form.
    static std::string NewGuid();

private:
    std::string LevelId() const;

    std::shared_ptr<Nonogram::NonogramBoard> board_;
    std::shared_ptr<Campaign::PackageResourcesProvider> package_;
    std::shared_ptr<Campaign::ICampaignProgression> campaign_;
};

}  // namespace Quintara::Analytics
