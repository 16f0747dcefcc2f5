/*
 * Fills a package's card on the special map and answers its play tap. SetPackage does the whole
 * setup and may run again for another package; the reward's state is read from the database again
 * whenever the card is enabled. The tap looks at the package's current bought flag, so a purchase
 * made after the setup counts at once. The other views keep what SetPackage last wrote.
 */
#include "screens/special/SpecialCampaignBlockPackage.h"

#include "campaigns/ICampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/SpecialPackageRewards.h"
#include "content/config/PackageConfig.h"
#include "engine/core/Debug.h"
#include "persistence/dao/PackageRewardDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "screens/buypack/PackIconSprite.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/special/SpecialPackageBoughtSignal.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Special {

using ServiceLocator::GameServices;

int SpecialCampaignBlockPackage::CLAIMED_REWARD_BOOL_HASH() {
    // The name is hashed on the first call only; later calls return the stored number.
    static const int hash = Engine::Animator::StringToHash(CLAIMED_REWARD_BOOL);
    return hash;
}

// The new package and reward replace the old ones even when the package is null, but then the
// views are left untouched. A missing reward entry is only logged, and the rest of the card is
// still filled.
void SpecialCampaignBlockPackage::SetPackage(std::shared_ptr<Campaign::PackageResourcesProvider> package,
                                             std::optional<Campaign::PackageRewardConfig> rewardConfig) {
    Package = std::move(package);
    RewardConfig = std::move(rewardConfig);
    if (!Package) return;
    if (!RewardConfig)
        Engine::Debug::LogError("[SpecialCampaignBlockPackage] The special package \"" + Package->Id +
                                "\" has no reward entry in SpecialCampaignOffersRemoteConfig: its card shows none");

    Package->UpdateBoughtStatus();
    // The config can be null: backdrop and title then keep their look, and the cover turns
    // transparent.
    const auto& config = Package->PackageConfig();
    if (auto* backdrop = coverBackdrop.Get(); backdrop && config) backdrop->color = config->Color;
    if (auto* cover = packageCover.Get()) {
        auto sprite = config ? BuyPack::PackIconSprite(config->Icon.Sprite) : nullptr;
        cover->sprite = sprite;
        cover->preserveAspect = true;
        cover->color = sprite ? Engine::Color::white() : Engine::Color(1, 1, 1, 0);  // no picture: the colour alone
    }
    if (auto* title = packageTitleLocalize.Get(); title && config) title->SetKey(config->GetTitleLocaleKey());
    if (auto* slider = ProgressSlider.Get()) {
        const auto progression = Package->GetPackageProgression();
        // The cast comes before the division, as whole numbers would give 0 until the last level:
        // 3 of 12 levels give 0.25. A package without levels shows 0 instead of dividing by zero.
        // The slider's listeners are not told, since no player moved it.
        slider->SetValueWithoutNotify(progression.TotalLevelCount > 0
                                          ? static_cast<float>(progression.CurrentCompletedLevels) /
                                                static_cast<float>(progression.TotalLevelCount)
                                          : 0.0f);
    }
    if (auto* button = playButton.Get()) {
        Engine::Ref<SpecialCampaignBlockPackage> self(this);
        // Cleared before the new handler is added, because SetPackage can run more than once on
        // the same card.
        button->onClick.RemoveAllListeners();
        button->onClick.AddPermanentListener([self] {
            if (auto* card = self.Get()) card->GoToLevelSelection();
        });
    }
    // A reward of 50 reads "+ 50"; the amount is the one for the player's VIP status at this
    // moment.
    if (auto* text = rewardText.Get()) text->text = RewardConfig ? "+ " + std::to_string(GetRewardAmount()) : "";
    // Needed here as well as in OnEnable, which returns early if the card was enabled before it
    // had a package.
    ShowRewardState();
    // Each object is hidden before its destruction is requested, so it cannot show in the
    // meantime. The emptied Ref makes a second SetPackage skip it.
    for (auto* developer : {&completePackButton, &almostCompletePackButton, &erasePackButton}) {
        if (auto* object = developer->Get()) {
            object->SetActive(false);
            Engine::Destroy(object);
        }
        developer->Reset();
    }
}

int SpecialCampaignBlockPackage::GetRewardAmount() const {
    if (!RewardConfig) return 0;
    // Looked up on each call, so a change of VIP status counts from the next one; without the
    // service the player is treated as not VIP.
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    return Campaign::SpecialPackageRewards::RewardAmount(*RewardConfig, vip && vip->IsVip());
}

bool SpecialCampaignBlockPackage::isPackageAvailable() const { return Package && Package->PackProgressDao().Bought; }

// Queries the database each time and keeps no copy. Without a package or a database the reward
// counts as not claimed.
bool SpecialCampaignBlockPackage::IsRewardClaimed() const {
    auto database = Persistence::DatabaseUtils::LocateDatabase();
    return Package && database && Persistence::PackageRewardDao::IsPackageRewardClaimed(*database, Package->Id);
}

// There are three outcomes: no reward entry hides both amount and note, an unpaid reward shows the
// amount, a paid one shows the note. The chest follows the claim alone, even without an entry.
void SpecialCampaignBlockPackage::ShowRewardState() {
    if (!Package) return;
    const bool claimed = IsRewardClaimed();
    if (auto* animator = ChestRewardAnimator.Get()) animator->SetBool(CLAIMED_REWARD_BOOL_HASH(), claimed);
    // A paid reward, or none to pay, shows no amount.
    if (auto* group = RewardGroup.Get()) group->SetActive(RewardConfig && !claimed);
    if (auto* note = claimedNote.Get()) note->SetActive(RewardConfig && claimed);
}

void SpecialCampaignBlockPackage::GoToLevelSelection() {
    // The inherited flag is off while the strip is dragged, so a drag that ends on the button does
    // not open the levels.
    if (!isInteractable || !Package) return;
    if (!isPackageAvailable()) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        return;
    }
    if (auto campaign = Package->CampaignProgression()) campaign->GoToLevelSelectScene(Package);
}

void SpecialCampaignBlockPackage::ResetScreen() {
    if (!Package) return;
    // The claim is cleared before the signal goes out, so listeners that read it find the reward
    // open. The signal is reused to refresh the map; the bought flag is not touched here.
    if (auto database = Persistence::DatabaseUtils::LocateDatabase())
        Persistence::PackageRewardDao::MarkRewardAsNotClaimed(*database, Package->Id);
    SpecialPackageBoughtSignal signal;
    signal.PackageId = Package->Id;
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) dispatcher->Dispatch(signal);
}

}  // namespace Quintara::Special
