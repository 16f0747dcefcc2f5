#pragma once
#include <memory>
#include <optional>
#include <string>

#include "campaigns/special/PackageRewardConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/special/SpecialCampaignBlock.h"

namespace Quintara::Campaign {
class PackageResourcesProvider;
}

namespace Quintara::Special {

// A package's card on the special map: cover, title, progress, the chest of its one-time reward
// and the play button that opens its level selection.
class SpecialCampaignBlockPackage : public SpecialCampaignBlock {
public:
    // The chest's animator bool: the reward was paid.
    static inline const char* const CLAIMED_REWARD_BOOL = "RewardAlreadyClaimed";
    static int CLAIMED_REWARD_BOOL_HASH();

    // Scene-supplied.
    Engine::Ref<Engine::Animator> ChestRewardAnimator;
    Engine::Ref<Engine::Slider> ProgressSlider;
    Engine::Ref<Engine::GameObject> RewardCoinIcon;
    Engine::Ref<Engine::GameObject> RewardGroup;
    Engine::Ref<Engine::Image> packageCover;
    // Behind the cover, in the package's colour.
    Engine::Ref<Engine::Image> coverBackdrop;
    Engine::Ref<Engine::Text> packageTitle;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packageTitleLocalize;
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::Button> playButton;
    // Shown in place of the amount once the reward is paid.
    Engine::Ref<Engine::GameObject> claimedNote;
    // Developer tools; never shown in this edition.
    Engine::Ref<Engine::GameObject> completePackButton;
    Engine::Ref<Engine::GameObject> almostCompletePackButton;
    Engine::Ref<Engine::GameObject> erasePackButton;

    std::shared_ptr<Campaign::PackageResourcesProvider> Package;
    // Nothing for a package without its reward entry: the card then shows no reward.
    std::optional<Campaign::PackageRewardConfig> RewardConfig;

    void SetPackage(std::shared_ptr<Campaign::PackageResourcesProvider> package,
                    std::optional<Campaign::PackageRewardConfig> rewardConfig);
    // The reward with the VIP bonus for a VIP player; 0 without a reward entry.
    int GetRewardAmount() const;
    bool isPackageAvailable() const;
    bool IsRewardClaimed() const;
    void GoToLevelSelection();
    // Developer action: the reward is open again and the map re-selects the card.
    void ResetScreen();
    // Shows whether the reward is paid: the chest's state, the amount or the note.
    void ShowRewardState();

protected:
    void OnEnable() override { ShowRewardState(); }
};

}  // namespace Quintara::Special
