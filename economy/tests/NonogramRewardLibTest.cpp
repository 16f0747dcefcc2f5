/*
 * Pins the reward arithmetic with plain numbers first, then expects the same results from the
 * getters that take their figures from the remote configuration. The second test depends on its
 * order: the zeros without a configuration are checked before one is registered with GameServices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/NonogramRewardLib.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::Economy::NonogramRewardLib;

TEST(NonogramRewardLib, TheLevelRewardIsTheLargerOfCellsTimesTheRateAndTheMinimumTruncated) {
    struct Case {
        int cells, minimum;
        float perCell;
        int reward;
    };
    for (const auto& c : std::vector<Case>{{225, 10, 0.3f, 67},  // 67.5 truncated
                                           {25, 10, 0.3f, 10},   // the minimum wins over 7.5
                                           {100, 0, 0.1f, 10},
                                           {0, 5, 0.5f, 5},
                                           {0, 0, 0.5f, 0}})
        EXPECT_EQ(NonogramRewardLib::CalculateCompletionReward(c.cells, c.minimum, c.perCell), c.reward)
            << c.cells << " cells";
    // 67 * 1.5 + 5 = 105.5: the constant is added after the multiplication and the fraction is
    // dropped last.
    EXPECT_EQ(NonogramRewardLib::CalculateLevelVideoReward(67, 1.5f, 5), 105) << "105.5 truncated";
    EXPECT_EQ(NonogramRewardLib::CalculateLevelVideoReward(10, 2.0f, 10), 30);
}

TEST(NonogramRewardLib, TheRewardsReadTheSoftCurrencyRecordAndPayNothingWithoutOne) {
    using Quintara::ServiceLocator::GameServices;
    EXPECT_EQ(NonogramRewardLib::GetLevelReward(225), 0) << "no remote configuration";
    EXPECT_EQ(NonogramRewardLib::GetLevelVideoAdReward(225), 0);
    auto remote = std::make_shared<Quintara::Economy::Testing::TableRemoteConfig>();
    // AmountPerPixel is a quoted number and the other amounts are plain ones, so both forms have
    // to be readable.
    remote->values[Quintara::Constants::RemoteConfigKeys::SoftCurrencyRemoteConfig] =
        R"({"EndGameSource": {"MinimumAmount": 10, "AmountPerPixel": "0.3"},
            "EndGameRewarded": {"Multiplier": 1.5, "Constant": 5}})";
    GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
    EXPECT_EQ(NonogramRewardLib::GetLevelReward(225), 67);
    EXPECT_EQ(NonogramRewardLib::GetLevelReward(25), 10);
    // Builds on the level reward after its truncation: 67 * 1.5 + 5 gives 105, while the
    // untruncated 67.5 would give 106.25 and so 106.
    EXPECT_EQ(NonogramRewardLib::GetLevelVideoAdReward(225), 105);
}

}  // namespace
