#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/IBannerAds.h"
#include "platform/ads/IInterstitialAdapter.h"
#include "platform/ads/IRewardedAdapter.h"

namespace Platform::Testing {

// An ad network that does what the test says: it records every Load and Show, and the test raises
// the network's callbacks (loaded, load failed, shown-and-rewarded, dismissed, show failed) in
// any order, for the controller's ad unit or any other. `onShow` runs inside Show, so a test can
// make the network answer before Show returns.
template <class Adapter>
class ScriptedNetwork : public Adapter {
public:
    void Load(const std::string& placementId) override { loads.push_back(placementId); }
    void Show(const std::string& placementId, const std::string& gameLocation) override {
        shows.push_back({placementId, gameLocation});
        if (onShow) onShow(placementId);
    }
    bool IsReady(const std::string&) override { return ready; }

    void Loaded(const std::string& unit) { this->OnLoaded.Invoke(unit); }
    void LoadFailed(const std::string& unit) { this->OnLoadFailed.Invoke(unit, Zandrel::ZandrelException()); }
    void Dismissed(const std::string& unit) { this->OnDismissed.Invoke(unit); }
    void ShowFailed(const std::string& unit) { this->OnShowFailed.Invoke(unit, Zandrel::ZandrelException()); }

    struct ShowCall {
        std::string placementId, gameLocation;
    };
    std::vector<std::string> loads;
    std::vector<ShowCall> shows;
    std::function<void(const std::string&)> onShow;
    bool ready = false;

protected:
    int CommonListeners() const {
        return this->OnLoaded.Count() + this->OnLoadFailed.Count() + this->OnDismissed.Count() +
               this->OnShowFailed.Count();
    }
};

class ScriptedInterstitialNetwork : public ScriptedNetwork<Zandrel::IInterstitialAdapter> {
public:
    int Listeners() const { return CommonListeners(); }
};

class ScriptedRewardedNetwork : public ScriptedNetwork<Zandrel::IRewardedAdapter> {
public:
    void Rewarded(const std::string& unit) { OnRewarded.Invoke(unit); }
    int Listeners() const { return CommonListeners() + OnRewarded.Count() + OnClicked.Count(); }
};

// The banner SDK's requests, in order, as text: "create <unit> bottom", "color <unit> r,g,b,a",
// "show <unit>", "destroy <unit>".
class RecordingBannerAds : public Platform::IBannerAds {
public:
    void CreateBanner(const std::string& unit, Platform::BannerPosition position) override {
        calls.push_back("create " + unit + (position == Platform::BannerPosition::BottomCenter ? " bottom" : " top"));
    }
    void SetBannerBackgroundColor(const std::string& unit, Platform::BannerColor c) override {
        calls.push_back("color " + unit + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                        std::to_string(c.b) + "," + std::to_string(c.a));
    }
    void ShowBanner(const std::string& unit) override { calls.push_back("show " + unit); }
    void DestroyBanner(const std::string& unit) override { calls.push_back("destroy " + unit); }
    std::vector<std::string> calls;
};

}  // namespace Platform::Testing
