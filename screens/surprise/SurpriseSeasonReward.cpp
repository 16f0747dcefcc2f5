/*
 * Works out what an ended season is worth and hands the payment on together with the season's
 * close.
 */
#include "screens/surprise/SurpriseSeasonReward.h"

#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyRecords.h"

namespace Quintara::Surprise {

std::optional<SurpriseSeasonReward> SurpriseSeasonReward::For(const Campaign::SurpriseLevelRemoteConfig* record,
                                                              int bestScore, int currentScore) {
    if (currentScore <= 0) return std::nullopt;
    SurpriseSeasonReward reward;
    // A tie is no new best: 10 against 10 earns the played-season reward, 11 against 10 the
    // best-score one.
    reward.BeatBestScore = bestScore < currentScore;
    // Without a record the amount stays 0, yet a reward is still returned.
    if (record) reward.Amount = reward.BeatBestScore ? record->BestScoreSeasonScReward : record->PlayedSeasonScReward;
    return reward;
}

void SurpriseSeasonReward::Pay(const SurpriseSeasonReward& reward, const std::function<bool()>& closeSeason) {
    Economy::SoftCurrencyRecords::AwardWithRecord(reward.Amount, Economy::CreditsReasons::SurpriseLevelEndSeason,
                                                  closeSeason);
}

}  // namespace Quintara::Surprise
