/*
 * Builds a small reward tree for each VIP situation, fills it through Setup and checks both texts
 * and the bonus group's active flag. The service registry is shared state, so it is cleared before
 * each case and once more at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "campaigns/special/PackageRewardConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "screens/special/UICurrencyRewardGroup.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using Quintara::ServiceLocator::GameServices;

// A special package's reward labels: the coins and the VIP bonus, the bonus group only for a VIP.
TEST(UICurrencyRewardGroup, ShowsTheCoinsAndTheBonusAndTheBonusGroupOnlyToAVip) {
    Engine::Runtime runtime;
    struct Case {
        // When registered is false, vip has no effect, because no service is created to carry it.
        bool registered, vip, bonusShown;
    };
    for (const auto& c : {Case{true, true, true}, Case{true, false, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.registered ? (c.vip ? "VIP" : "not VIP") : "no VIP service"));
        // Drops the previous case's service; otherwise the last case would still find the non-VIP
        // one and not test a missing service.
        GameServices::Clear();
        if (c.registered)
            GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
                std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(c.vip));
        auto* root = Engine::GameObject::Create("Reward");
        auto* group = root->AddComponent<Quintara::Special::UICurrencyRewardGroup>();
        group->rewardAmountText = Engine::GameObject::Create("Amount", root)->AddComponent<Engine::Text>();
        auto* bonus = Engine::GameObject::Create("Bonus", root);
        group->vipBonusText = Engine::GameObject::Create("BonusText", bonus)->AddComponent<Engine::Text>();
        // The bonus text is a child of this object, so switching the group off hides the text with
        // it.
        group->vipBonusGroup = bonus;
        // The two amounts differ, so swapped labels would fail the checks below.
        group->Setup({.SoftCurrencyReward = 150, .SoftCurrencyRewardVipBonus = 50});
        EXPECT_EQ(group->rewardAmountText->text, "+ 150");
        EXPECT_EQ(group->vipBonusText->text, "+ 50");
        EXPECT_EQ(bonus->activeSelf(), c.bonusShown);
        Engine::Destroy(root);
    }
    GameServices::Clear();
}

}  // namespace
