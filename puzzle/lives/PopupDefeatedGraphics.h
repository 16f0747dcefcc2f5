#pragma once
#include <functional>
#include <memory>
#include <string>

#include "economy/ads/IRewardedAdController.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "puzzle/lives/DefeatResolution.h"
#include "puzzle/lives/NonogramHealthConfig.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Nonogram {

// The defeat popup, opened when the last life is lost: continue with one life for soft currency
// (or by watching an ad where one exists), restart the level, or leave it. Each answer is handed
// once to the arguments' callback; the back key does nothing while it is open.
class PopupDefeatedGraphics : public Popups::PopupBaseGraphics {
public:
    // Scene-supplied.
    Engine::Ref<Engine::Button> buttonWatchAd;
    Engine::Ref<Engine::Button> buttonRestart;
    Engine::Ref<Engine::Button> buttonBuy;
    Engine::Ref<Engine::Text> buttonBuyValueText;
    Engine::Ref<Engine::Button> buttonLeave;

    const std::string& Id() const { return id_; }

    void BuyWithSC();
    void WatchAd();
    void ResolveWithContinue();
    void ResolveWithRestart();
    void ResolveWithLeave();

protected:
    void OnAwake() override;
    void OnBackKeyPressed() override {}
    void OnDestroy() override;

private:
    void SetupAdButton();
    void Resolve(DefeatResolution resolution, bool close);

    std::function<void(DefeatResolution)> resolutionCallback_;
    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController_;
    NonogramHealthConfig remoteConfig_;
    std::string id_;
    bool resolved_ = false;
    Engine::Subscription restartClicked_, watchAdClicked_, buyClicked_, leaveClicked_;
};

}  // namespace Quintara::Nonogram
