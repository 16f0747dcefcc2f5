#pragma once

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Economy {

// The soft currency paid for a level.
struct NonogramRewardLib {
    // max(cell count × amount per pixel, minimum) in float, truncated; the amounts come from
    // the remote record "SoftCurrencyRemoteConfig" (0 without one).
    static int GetLevelReward(const Nonogram::BaseLevelConfig& level);
};

}  // namespace Quintara::Economy
