#pragma once

namespace Quintara::Economy {

// The soft currency paid for a level and offered for a video after it.
struct NonogramRewardLib {
    // max(cellCount × amount per pixel, minimum) in float, truncated, for a level of cellCount
    // cells; the amounts come from the remote record "SoftCurrencyRemoteConfig" (0 without one).
    static int GetLevelReward(int cellCount);
    // max(cellCount × valuePerCell, minimumReward) in single precision, truncated toward zero.
    static int CalculateCompletionReward(int cellCount, int minimumReward, float valuePerCell);
    // The end screen's video offer for a level of cellCount cells: multiplier × the level reward +
    // constant, from the same record (0 without one).
    static int GetLevelVideoAdReward(int cellCount);
    // levelReward × multiplier + constant in single precision, truncated toward zero.
    static int CalculateLevelVideoReward(int levelReward, float multiplier, float constant);
};

}  // namespace Quintara::Economy
