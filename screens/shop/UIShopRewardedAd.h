#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "economy/shop/ShopRemoteConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quintara::Economy::Ads {
class IRewardedAdController;
}
namespace Quintara::Economy::Vip {
class IVipService;
}

namespace Quintara::Shop {

// The shop's free reward for watching a video: soft currency by default (with the VIP bonus for a
// VIP player), at most SessionRewardLimitAmount times in a run of the app. It shows only while a
// rewarded-ad controller has an ad loaded, and that controller is made only by
// LoadRewardedAdController (which nothing in the game calls: there is no ad network here).
class UIShopRewardedAd : public Engine::Behaviour {
public:
    // Makes the controller of the shop's ad location; by default over the registered ad adapter.
    using ControllerFactory = std::function<std::shared_ptr<Economy::Ads::IRewardedAdController>()>;

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> rewardAdVisualParent;
    Engine::Ref<Engine::Button> showAdButton;
    Engine::Ref<Engine::Text> rewardAmountText;  // may be absent
    // Run after the offer was shown or hidden (the shop lays itself out again).
    std::function<void()> onVisibilityChanged;

    static bool IsAvailable();
    static void LoadConfig();
    static int CurrentRewardsCount() { return currentRewardsCount; }
    static void SetControllerFactory(ControllerFactory factory) { controllerFactory_ = std::move(factory); }
    static void ResetForTesting() {
        creditRewardConfig.reset();
        configLoaded_ = false;
        currentRewardsCount = 0;
        controllerFactory_ = nullptr;
    }

    void LoadRewardedAdController();
    void TryToCacheAd();
    void SetVisualActive(bool mode);
    void UpdateUI();
    void OnClickShowAd();
    void OnAdSuccessfullyWatched();
    void OnFailedToWatchAd();
    const std::shared_ptr<Economy::Ads::IRewardedAdController>& Controller() const { return videoAdController; }
    // What a reward pays the player now: the bonus added for a VIP player on the soft currency.
    int RewardAmount() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void DisposeController();

    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController;
    std::shared_ptr<Economy::Vip::IVipService> vipService;
    Engine::Subscription click_, watched_, failed_, invalid_, valid_;

    static inline std::optional<Economy::ShopRewardAdRemoteConfig> creditRewardConfig;
    static inline bool configLoaded_ = false;
    static inline int currentRewardsCount = 0;
    static inline ControllerFactory controllerFactory_;
};

}  // namespace Quintara::Shop
