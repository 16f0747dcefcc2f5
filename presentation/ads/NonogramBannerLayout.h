#pragma once
#include <string>

#include "economy/ads/AdvertisementRemoteConfig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "persistence/dao/CampaignType.h"

namespace Engine {
class GameObject;
class LayoutElement;
}  // namespace Engine

namespace Quintara::Ads {

// The level screen's banner strip under the board. It decides whether the banner shows (the
// remote record enables it, the level is not special, the player is neither VIP nor holds the
// no-ads credit), reserves the strip, and asks the ad-mediation SDK (Platform::IBannerAds in
// GameServices) for the banner. It sits on the strip's layout element. IsBannerActive tells the
// rest of the level screen whether the strip is in use.
class NonogramBannerLayout : public Engine::Behaviour {
public:
    static constexpr const char* AD_LOCATION = "kadlocation";
    static constexpr const char* AD_TYPE = "kadtype";
    static constexpr const char* IMPRESSION_ID = "kimpression_id";
    static constexpr const char* AD_GAME_LOCATION = "game_location";
    static constexpr const char* ADS_IMPRESSION_REQUESTED = "ads_impression_requested";
    // The banner ad unit (an id of the ad network's account, not a secret).
    static constexpr const char* BannerAdUnit = "7e2b94c05fd318a6";

    // The area of the screen above the strip (scene-supplied).
    Engine::Ref<Engine::GameObject> NonBannerAreaRectTransform;
    // The strip that stands in for the banner (scene-supplied).
    Engine::Ref<Engine::GameObject> BannerPlaceholder;

    static inline bool IsBannerActive = false;

    // The strip across the foot of `parent`, hidden, with this component on it; `nonBannerArea`
    // is the screen above it, which gives the strip its room when a banner shows.
    static NonogramBannerLayout& Build(Engine::GameObject& parent, Engine::GameObject& nonBannerArea);

    void SetBanner(Campaign::CampaignType campaignProgressionType);
    void ActiveBanner(bool active);
    // Keeps the area's left offset and lifts its bottom edge by the strip's height.
    void SetBottomOffset(Engine::GameObject& rectTransform);
    void LogAdImpressionRequested();
    // Asks the SDK for the banner; false when there is no SDK to ask.
    bool CreateBanner();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReadRecord();

    std::string adGameLocation = "GameLevelBanner";
    std::string adType = "banner";
    std::string adLocation = "GameLevelBanner";
    std::string bannerAdUnit = BannerAdUnit;
    Economy::Ads::AdvertisementRemoteConfig advertisementRemoteConfig;
    bool recordRead_ = false;
};

}  // namespace Quintara::Ads
