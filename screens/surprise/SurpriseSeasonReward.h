#pragma once
#include <functional>
#include <optional>

namespace Quintara::Campaign {
struct SurpriseLevelRemoteConfig;
}

namespace Quintara::Surprise {

// The soft currency an ended season earns: the best-score reward when it beat the best score, the
// played-season reward otherwise; nothing for a season without points.
struct SurpriseSeasonReward {
    int Amount = 0;
    bool BeatBestScore = false;

    static std::optional<SurpriseSeasonReward> For(const Campaign::SurpriseLevelRemoteConfig* record, int bestScore,
                                                   int currentScore);
    // Pays it with the reason "Surprise Level End Season", together with the season's close that
    // `closeSeason` stores (see Economy::SoftCurrencyRecords::AwardWithRecord).
    static void Pay(const SurpriseSeasonReward& reward, const std::function<bool()>& closeSeason);
};

}  // namespace Quintara::Surprise
