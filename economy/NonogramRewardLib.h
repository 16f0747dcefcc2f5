#pragma once

namespace Quintara::Economy {

// The soft currency paid for a level.
struct NonogramRewardLib {
    // max(cellCount × amount per pixel, minimum) in float, truncated, for a level of cellCount
    // cells; the amounts come from the remote record "SoftCurrencyRemoteConfig" (0 without one).
    static int GetLevelReward(int cellCount);
};

}  // namespace Quintara::Economy
