/*
 * Polls the VIP service once a second to keep the timer and the button's lid in step with the
 * daily reward, and handles the press that collects it. Awake fetches the service and starts the
 * countdown routine, whose handle OnDestroy uses to stop it. A press asks the service again rather
 * than trusting what the last tick displayed, then awards, offers VIP or opens the reward popup.
 */
#include "screens/mapwidgets/VipDailyRewardGraphics.h"

#include <cstdio>

#include "analytics/KVAnalytics.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "screens/popups/PopupVipDailyRewardGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::MapWidgets {

using ServiceLocator::GameServices;

int VipDailyRewardsAnimationParams::TriggerCollected() { return Engine::Animator::StringToHash(Collected); }
int VipDailyRewardsAnimationParams::BoolClosed() { return Engine::Animator::StringToHash(IsClosed); }

namespace {
// The VIP offer of the daily reward (its popup's scene, opened without arguments).
void OpenVipOfferForDailyRewards() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupVipOfferDailyReward,
                          Constants::SceneNames::PopupVipOfferDailyReward, Engine::LoadSceneMode::Additive);
}
}  // namespace

// The sign is dropped, so -5 s reads "00m05s". The form changes at a full hour: 3599 s gives
// "59m59s", 3600 s gives "01h00". For 90000 s the 1500 minutes make 25 hours, and 25 % 24 leaves
// "01h00".
std::string VipDailyRewardGraphics::FormatRemaining(std::chrono::seconds remaining) {
    long long total = remaining.count();
    if (total < 0) total = -total;
    const long long minutes = total / 60;
    char text[32];
    if (minutes < 60)
        std::snprintf(text, sizeof text, "%02lldm%02llds", minutes, total % 60);
    else
        std::snprintf(text, sizeof text, "%02lldh%02lld", (minutes / 60) % 24, minutes % 60);
    return text;
}

void VipDailyRewardGraphics::Awake() {
    vipService_ = GameServices::GetService<Economy::Vip::IVipService>();
    if (!vipService_) {
        // Without the VIP service there is nothing to count down to.
        Engine::Debug::LogWarning("[VipDailyRewardGraphics] No VIP service: the daily reward button stays idle");
        return;
    }
    countdown_ = StartRoutine(Countdown());
}

void VipDailyRewardGraphics::OnDestroy() {
    // The handle is empty when Awake found no service and started nothing.
    if (countdown_) StopRoutine(countdown_);
    countdown_ = {};
}

// Needs vipService_ to be set; Countdown checks it before each call. The timer and the closed lid
// go together: both show exactly while no reward is available.
void VipDailyRewardGraphics::Tick() {
    const auto remaining = vipService_->GetRemainingTimeForDailyReward();
    if (timerLabel) timerLabel->text = FormatRemaining(remaining);
    const bool available = vipService_->IsDailyRewardAvailable();
    if (timerContainer) timerContainer->SetActive(!available);
    if (buttonAnimator) buttonAnimator->SetBool(VipDailyRewardsAnimationParams::BoolClosed(), !available);
}

Engine::Routine VipDailyRewardGraphics::Countdown() {
    while (true) {
        // Ticks before the first wait, so the label does not spend a second with its initial text.
        // The wait uses real time, so a changed time scale does not slow the countdown.
        if (vipService_) Tick();
        co_await Engine::WaitForSecondsRealtime(1.0f);
    }
}

void VipDailyRewardGraphics::TryToGiveDailyReward() {
    // Falls back to a fresh lookup, since a service registered after Awake would otherwise leave
    // the press dead.
    auto vip = vipService_ ? vipService_ : GameServices::GetService<Economy::Vip::IVipService>();
    if (!vip) return;
    if (vip->IsVip() && vip->IsDailyRewardAvailable()) {
        vip->AwardDailyReward();
        if (buttonAnimator) {
            buttonAnimator->SetTrigger(VipDailyRewardsAnimationParams::TriggerCollected());
            // Closes the lid with the press instead of up to a second later at the next tick.
            buttonAnimator->SetBool(VipDailyRewardsAnimationParams::BoolClosed(), true);
        }
        // With a currency animation the popup waits for its callback; without one it opens
        // directly, so the player gets it either way.
        if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
            animation->PlayCurrencyEarningAnimation(vip->GetDailyRewardAmount(), gameObject(),
                                                    [] { Popups::PopupVipDailyRewardGraphics::OpenPopup(); });
        else
            Popups::PopupVipDailyRewardGraphics::OpenPopup();
        Analytics::KVAnalytics::Instance().SendEvent("vip_reward_collected", {});
        return;
    }
    // The two questions are asked again: a reward that arrived in between leads to the offer.
    if (!vip->IsVip() || vip->IsDailyRewardAvailable()) {
        OpenVipOfferForDailyRewards();
        return;
    }
    // Left for a VIP whose reward is not available yet.
    Popups::PopupVipDailyRewardGraphics::OpenPopup();
}

}  // namespace Quintara::MapWidgets
