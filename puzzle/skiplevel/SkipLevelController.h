#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "framework/util/Event.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/skiplevel/SkipLevelRemoteConfig.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign
namespace Quintara::Economy {
class KVProductProtected;
}
namespace Quintara::Nonogram {

class BaseLevelConfig;

// The rules of skipping one level with a store purchase: where it is allowed, the automatic
// offer after a configured play time (once per level screen, never for a level resumed past it),
// the purchase that ends the level as won, and the tap analytics. One per level screen; main
// thread only.
//
// A skip the store confirms after the level screen is gone still completes the level the player
// paid for: its progress row, its campaign and its first-completion reward, as a win would.
class SkipLevelController : public std::enable_shared_from_this<SkipLevelController> {
public:
    static constexpr const char* SKIP_LEVEL_BUTTON_CLICKS_KEY = "SkipLevelButtonClicks";
    static constexpr float PurchaseTimeOut = 20.0f;

    // Opens the offer popup for a controller (installed by the popup's scene registration).
    using PopupOpener = std::function<void(std::shared_ptr<SkipLevelController>)>;

    explicit SkipLevelController(NonogramGraphics* levelScreen);
    ~SkipLevelController() { *alive_ = false; }

    bool IsEnabled() const;
    // The product's shown store price; empty without a product.
    std::string Price() const;
    int SkipLevelButtonClicks() const;
    void SetSkipLevelButtonClicks(int clicks);

    // Without a product nothing happens (the callback does not run).
    void Buy(std::function<void(bool)> callback);
    void CheckPopupTrigger();
    void PauseNonogram();
    void ResumeNonogram();
    void SendSkipLevelClickAnalytics();

    // Raised when a purchase ends, whatever its outcome.
    KVKit::Event<> OnSkipLevelBought;

    const std::optional<SkipLevelRemoteConfig>& RemoteConfig() const { return skipLevelRemoteConfig; }
    const std::shared_ptr<Economy::KVProductProtected>& Product() const { return skipLevelProduct; }
    bool PopupWasTriggered() const { return popupWasTriggered; }

    static void SetPopupOpener(PopupOpener opener) { popupOpener_ = std::move(opener); }

private:
    double ElapsedSeconds() const;
    // The level completed, as its win would, for a screen that is gone.
    static void CompleteWithoutScreen(const std::shared_ptr<Campaign::PackageResourcesProvider>& package,
                                      const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                                      const std::shared_ptr<const BaseLevelConfig>& level);

    std::optional<SkipLevelRemoteConfig> skipLevelRemoteConfig;
    std::shared_ptr<Economy::KVProductProtected> skipLevelProduct;
    Engine::Ref<NonogramGraphics> nonogramGraphics;
    bool popupWasTriggered = false;
    bool checkPreventTriggerOnSavedLevel = false;
    // The level as it was when the controller was made, for a purchase that outlives the screen.
    std::shared_ptr<Campaign::PackageResourcesProvider> package_;
    std::shared_ptr<Campaign::ICampaignProgression> campaign_;
    std::shared_ptr<const BaseLevelConfig> level_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    static inline PopupOpener popupOpener_;
};

}  // namespace Quintara::Nonogram
