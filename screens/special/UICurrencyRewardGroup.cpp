/*
 * Writes a package's two coin amounts into their labels and switches the bonus group by the
 * player's VIP status, skipping references that are not set.
 */
#include "screens/special/UICurrencyRewardGroup.h"

#include <string>

#include "campaigns/special/PackageRewardConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Special {

void UICurrencyRewardGroup::Setup(const Campaign::PackageRewardConfig& rewardConfig) {
    if (auto* text = rewardAmountText.Get()) text->text = "+ " + std::to_string(rewardConfig.SoftCurrencyReward);
    if (auto* text = vipBonusText.Get()) text->text = "+ " + std::to_string(rewardConfig.SoftCurrencyRewardVipBonus);
    auto vip = ServiceLocator::GameServices::GetService<Economy::Vip::IVipService>();
    // With no VIP service the player counts as not VIP; the bonus text is filled either way.
    if (auto* group = vipBonusGroup.Get()) group->SetActive(vip && vip->IsVip());
}

}  // namespace Quintara::Special
