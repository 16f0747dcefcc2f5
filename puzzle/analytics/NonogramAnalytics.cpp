#include "puzzle/analytics/NonogramAnalytics.h"

#include <random>

#include "analytics/KVAnalytics.h"
#include "campaigns/PackageResourcesProvider.h"
#include "puzzle/board/NonogramBoard.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupTypeInfo.h"

namespace Quintara::Analytics {

using KVKit::AnalyticsParameter;

NonogramAnalytics::NonogramAnalytics(std::shared_ptr<Nonogram::NonogramBoard> board,
                                     Nonogram::NonogramBoardPersistence*,
                                     std::shared_ptr<Campaign::PackageResourcesProvider> package,
                                     std::shared_ptr<Campaign::ICampaignProgression> campaign)
    : board_(std::move(board)), package_(std::move(package)), campaign_(std::move(campaign)) {}

std::string NonogramAnalytics::LevelId() const {
    return board_ && board_->LevelConfig() ? board_->LevelConfig()->Id : std::string();
}

std::string NonogramAnalytics::NewGuid() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const unsigned long long a = random(), b = random();
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF,
                  b >> 48, b & 0xFFFFFFFFFFFFULL);
    return text;
}

void NonogramAnalytics::SetGameLevelUserProperty() {
    std::string level = LevelId();
    const std::string prefix = "levelId_";
    if (level.rfind(prefix, 0) == 0) level = level.substr(prefix.size());
    const std::string packageId = package_ ? package_->Id : std::string();
    KVAnalytics::Instance().SetUserProperty("game_level", "0|" + packageId + "|" + level + "|0");
}

void NonogramAnalytics::SendGameStartedAnalytics(const std::string& guid, bool isRestart) {
    KVAnalytics::Instance().SendEvent(GameLevelStarted,
                                      {AnalyticsParameter("level_id", LevelId()), AnalyticsParameter("play_id", guid),
                                       AnalyticsParameter("is_restart", isRestart)});
}

void NonogramAnalytics::SendGameFinishedAnalytics(
    Nonogram::NonogramGameMode mode, const std::string& guid, int levelFinishedReward,
    const std::vector<std::shared_ptr<Nonogram::PowerupConfig>>& powerupUsed, int gotFocusAmount,
    int rewardedAdWatchedCount, bool levelFinished, bool skipped, bool wasRestart) {
    std::string powerups;
    for (const auto& powerup : powerupUsed) {
        if (!powerup) continue;
        if (!powerups.empty()) powerups += ',';
        powerups += Nonogram::PowerupTypeInfo::Names().at(powerup->Type);
    }
    KVAnalytics::Instance().SendEvent(
        GameLevelFinished,
        {AnalyticsParameter("level_id", LevelId()), AnalyticsParameter("play_id", guid),
         AnalyticsParameter("game_mode", static_cast<int>(mode)), AnalyticsParameter("reward", levelFinishedReward),
         AnalyticsParameter("powerups_used", powerups), AnalyticsParameter("got_focus_amount", gotFocusAmount),
         AnalyticsParameter("rewarded_ads_watched", rewardedAdWatchedCount),
         AnalyticsParameter("level_finished", levelFinished), AnalyticsParameter("skipped", skipped),
         AnalyticsParameter("was_restart", wasRestart)});
}

}  // namespace Quintara::Analytics
