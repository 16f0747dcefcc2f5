/*
 * Builds and drives the banner strip at the foot of the level screen. Build creates the hidden
 * strip, and Awake gives it the height from the remote record. SetBanner then decides whether a
 * banner may show and hands the result to ActiveBanner, which shows the placeholder, lifts the
 * area above, asks the SDK for the banner and reports the request. OnDestroy asks the SDK to
 * remove the banner. Services are looked up at each use, and a missing one is tolerated.
 */
#include "presentation/ads/NonogramBannerLayout.h"

#include "analytics/KVAnalytics.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "platform/ads/IBannerAds.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Ads {
namespace {

using ServiceLocator::GameServices;

// The offsets of a rect transform's lower-left and upper-right corners from its anchors.
Engine::Vector2 OffsetMin(const Engine::RectTransform& rect) {
    return {rect.anchoredPosition.x - rect.sizeDelta.x * rect.pivot.x,
            rect.anchoredPosition.y - rect.sizeDelta.y * rect.pivot.y};
}
Engine::Vector2 OffsetMax(const Engine::RectTransform& rect) {
    return {rect.anchoredPosition.x + rect.sizeDelta.x * (1.0f - rect.pivot.x),
            rect.anchoredPosition.y + rect.sizeDelta.y * (1.0f - rect.pivot.y)};
}
void SetOffsetMin(Engine::RectTransform& rect, Engine::Vector2 offsetMin) {
    // The upper-right corner has to be read before sizeDelta changes, as it is computed from it.
    // Example on one axis with pivot 0.5: position 0 and size 100 put the corners at -50 and 50. A
    // new minimum of 20 gives size 30 and position 35, and the maximum is still 35 + 15 = 50.
    const Engine::Vector2 offsetMax = OffsetMax(rect);
    rect.sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    rect.anchoredPosition = {offsetMin.x + rect.sizeDelta.x * rect.pivot.x,
                             offsetMin.y + rect.sizeDelta.y * rect.pivot.y};
}

}  // namespace

NonogramBannerLayout& NonogramBannerLayout::Build(Engine::GameObject& parent, Engine::GameObject& nonBannerArea) {
    auto* strip = Engine::GameObject::Create("BannerStrip", &parent);
    Engine::RectAnchors::FillWidth(strip->rectTransform, Engine::TextAnchor::LowerCenter, 0);
    // Awake looks for this element on the same object and sets no height if it is missing.
    strip->AddComponent<Engine::LayoutElement>();
    // The strip is as high as its layout element's minimum, which the record sets.
    strip->AddComponent<Engine::ContentSizeFitter>()->verticalFit = Engine::ContentSizeFitter::FitMode::MinSize;
    // What stands where the ad network draws its banner: the banner's white background.
    auto& placeholder = UI::Stretched(*strip, "BannerPlaceholder");
    UI::Fill(placeholder, Engine::Color::white(), true);
    // A thin rule parts it from the screen above.
    auto& rule = UI::Element(placeholder, "Rule", {}, {});
    Engine::RectAnchors::FillWidth(rule.rectTransform, Engine::TextAnchor::UpperCenter, 4);
    UI::Fill(rule, Art::UiStyle::GridLine);
    placeholder.SetActive(false);
    auto* layout = strip->AddComponent<NonogramBannerLayout>();
    // Awake does not touch these two references, so they can be set after the component has been
    // added.
    layout->NonBannerAreaRectTransform = Engine::Ref<Engine::GameObject>(&nonBannerArea);
    layout->BannerPlaceholder = Engine::Ref<Engine::GameObject>(&placeholder);
    return *layout;
}

void NonogramBannerLayout::Awake() {
    ReadRecord();
    if (auto* layout = gameObject()->GetComponent<Engine::LayoutElement>())
        layout->minHeight = static_cast<float>(advertisementRemoteConfig.BannerHeight);
}

void NonogramBannerLayout::ReadRecord() {
    advertisementRemoteConfig = Economy::Ads::AdvertisementRemoteConfig::Load();
    recordRead_ = true;
}

void NonogramBannerLayout::SetBanner(Campaign::CampaignType campaignProgressionType) {
    // Covers a call that comes before Awake, when the record would still hold its defaults.
    if (!recordRead_) ReadRecord();
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    auto credits = Economy::KVShop::Credits();
    // A missing credits service counts as holding no credit and does not block the banner, whereas
    // a missing VIP service does, through the `vip` test below.
    const bool holdsNoAds = credits && credits->GetCreditValue(Economy::CreditsNames::NoAds) > 0;
    const bool on = advertisementRemoteConfig.BannerEnabled &&
                    campaignProgressionType != Campaign::CampaignType::Special && vip && !vip->IsVip() && !holdsNoAds;
    ActiveBanner(on);
}

void NonogramBannerLayout::ActiveBanner(bool active) {
    // Static, so the value is shared by all instances and the last call decides. It is set before
    // the early return and whether or not an SDK is there to draw a banner.
    IsBannerActive = active;
    if (auto* placeholder = BannerPlaceholder.Get()) placeholder->SetActive(active);
    if (!active) return;  // a banner shown earlier stays until the screen goes
    if (auto* area = NonBannerAreaRectTransform.Get()) SetBottomOffset(*area);
    // The request is reported only when a banner was asked for: without an SDK none runs.
    if (CreateBanner()) LogAdImpressionRequested();
}

void NonogramBannerLayout::SetBottomOffset(Engine::GameObject& rectTransform) {
    auto& rect = rectTransform.rectTransform;
    // The bottom offset is set to the banner height, not raised by it, so repeated calls give the
    // same result. For an area with both offsets 0, pivot 0.5 and a height of 120, sizeDelta.y
    // becomes -120 and anchoredPosition.y 60, which leaves the top edge where it was.
    SetOffsetMin(rect, {OffsetMin(rect).x, static_cast<float>(advertisementRemoteConfig.BannerHeight)});
}

void NonogramBannerLayout::LogAdImpressionRequested() {
    Analytics::KVAnalytics::Instance().SendEvent(ADS_IMPRESSION_REQUESTED,
                                                 {
                                                     {AD_LOCATION, adLocation},
                                                     {AD_TYPE, adType},
                                                     {IMPRESSION_ID, Analytics::KVAnalytics::GenerateUniqueString()},
                                                     {AD_GAME_LOCATION, adGameLocation},
                                                 });
}

bool NonogramBannerLayout::CreateBanner() {
    // ActiveBanner is public and can be called without SetBanner's checks, so the record's switch
    // is tested here again.
    if (!advertisementRemoteConfig.BannerEnabled) return false;
    auto sdk = GameServices::GetService<Platform::IBannerAds>();
    if (!sdk) return false;
    sdk->CreateBanner(bannerAdUnit, Platform::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(bannerAdUnit, Platform::BannerColor{255, 255, 255, 255});
    sdk->ShowBanner(bannerAdUnit);
    return true;
}

void NonogramBannerLayout::OnDestroy() {
    if (bannerAdUnit.empty()) return;
    // Asked for whether or not this screen ever created a banner.
    if (auto sdk = GameServices::GetService<Platform::IBannerAds>()) sdk->DestroyBanner(bannerAdUnit);
}

}  // namespace Quintara::Ads
