/*
 * Builds a small level screen around a NonogramBannerLayout, calls SetBanner and compares what
 * follows: the active flag, the placeholder, the area above the strip, the analytics events and
 * the calls made on the banner SDK. Services are registered in GameServices before the screen is
 * built, and a row that must go without one registers null in its place. The registry, the
 * analytics instance and IsBannerActive outlive a single screen, so the table test sets its inputs
 * anew for every row. A last test checks when AdAudio looks for the audio service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/AdsTestSupport.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/LayoutElement.h"
#include "platform/testsupport/ScriptedAdNetwork.h"
#include "presentation/ads/AdAudio.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "presentation/audio/IAudioGameService.h"
#include "startup/services/GameServices.h"

namespace Quintara::Ads {
namespace {

using Analytics::AnalyticsRecorder;
using Analytics::KVAnalytics;
using Campaign::CampaignType;
using ServiceLocator::GameServices;

// A level screen's strip with the area above it, built as the scene builder does: the area fills
// the screen (anchors 0..1, no offsets) until the banner takes its strip.
class NonogramBannerLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        credit.Install();
        GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
        KVAnalytics::Instance().SetRecorder(analytics);
    }

    NonogramBannerLayout* Build() {
        auto* root = Engine::GameObject::Create("LevelScreen");
        area = Engine::GameObject::Create("NonBannerArea", root);
        area->rectTransform.anchorMin = {0, 0};
        area->rectTransform.anchorMax = {1, 1};
        area->rectTransform.sizeDelta = {0, 0};
        strip = Engine::GameObject::Create("BannerStrip", root);
        strip->SetActive(false);
        strip->AddComponent<Engine::LayoutElement>();
        placeholder = Engine::GameObject::Create("BannerPlaceholder", strip);
        auto* layout = strip->AddComponent<NonogramBannerLayout>();
        layout->NonBannerAreaRectTransform = Engine::Ref<Engine::GameObject>(area);
        layout->BannerPlaceholder = Engine::Ref<Engine::GameObject>(placeholder);
        // Activated last, once both references are set, so the layout does not come to life with
        // them empty.
        strip->SetActive(true);
        return layout;
    }

    int RequestedEvents() const {
        int n = 0;
        for (const auto& record : analytics->OfKind(AnalyticsRecorder::Kind::Event))
            if (record.name == "ads_impression_requested") ++n;
        return n;
    }

    Engine::Runtime runtime;
    Economy::Testing::SoftCurrencyTestCredit credit;
    std::shared_ptr<Economy::Testing::TableRemoteConfig> remote =
        std::make_shared<Economy::Testing::TableRemoteConfig>();
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    // Not owned here: each Build points these three at its new screen, and once that screen is
    // destroyed they must not be read until the next Build.
    Engine::GameObject* area = nullptr;
    Engine::GameObject* strip = nullptr;
    Engine::GameObject* placeholder = nullptr;
};

TEST_F(NonogramBannerLayoutTest, TheStripShowsOnlyForAnAdWatchingPlayerOnANonSpecialLevel) {
    const std::string unit = NonogramBannerLayout::BannerAdUnit;
    // The whole call list is compared, so a missing, extra or reordered SDK call fails the row.
    const std::vector<std::string> shown = {"create " + unit + " bottom", "color " + unit + " 255,255,255,255",
                                            "show " + unit};
    // The defaults describe a player who gets the banner, so a row names only what it changes. The
    // last row separates the two results: the strip still opens without an SDK, but no request is
    // counted.
    const struct {
        const char* name;
        bool bannerEnabled = true;
        std::optional<bool> vip = false;  // none: no VIP service
        double noAds = 0;
        CampaignType campaign = CampaignType::Classic;
        bool sdk = true;
        bool active;
        int events;
    } cases[] = {
        {.name = "a non-VIP player on a classic level", .active = true, .events = 1},
        {.name = "a non-VIP player on an erase-mode level",
         .campaign = CampaignType::Erased,
         .active = true,
         .events = 1},
        {.name = "a VIP player", .vip = true, .active = false, .events = 0},
        {.name = "the no-ads credit at 1", .noAds = 1, .active = false, .events = 0},
        {.name = "a special-campaign level", .campaign = CampaignType::Special, .active = false, .events = 0},
        {.name = "banners off", .bannerEnabled = false, .active = false, .events = 0},
        {.name = "without a VIP service", .vip = std::nullopt, .active = false, .events = 0},
        {.name = "without a banner SDK nothing is asked for", .sdk = false, .active = true, .events = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all rows; without this the events of earlier rows would be
        // added to the count.
        analytics->Clear();
        remote->values["AdvertisementRemoteConfig"] =
            std::string(R"({"InterstitialEnabled":false,"SecondsToFirstInterstitial":0,)") +
            R"("SecondsBetweenInterstitials":0,"BannerEnabled":)" + (c.bannerEnabled ? "true" : "false") +
            R"(,"BannerHeight":150})";
        // Null takes the place of the service from the row before, which the row without a VIP
        // service would otherwise still find.
        GameServices::RegisterService<Economy::Vip::IVipService>(
            c.vip ? std::make_shared<Economy::Testing::StubVipService>(*c.vip) : nullptr);
        // Made even for the row that does not register it, so the check below can show that it got
        // no calls.
        auto sdk = std::make_shared<Platform::Testing::RecordingBannerAds>();
        GameServices::RegisterService<Platform::IBannerAds>(c.sdk ? sdk : nullptr);
        // Written for each row, zero included, because the store is kept from row to row and a
        // credit of 1 could hide the banner in a later one.
        credit.store->SetCredits(Economy::CreditsNames::NoAds, c.noAds, "Test");
        // Seeded with the opposite of the expected value, so a SetBanner that left the flag alone
        // would fail.
        NonogramBannerLayout::IsBannerActive = !c.active;  // the last screen's state is replaced

        NonogramBannerLayout* layout = Build();
        EXPECT_EQ(strip->GetComponent<Engine::LayoutElement>()->minHeight, 150.0f) << "the strip's height";
        layout->SetBanner(c.campaign);

        EXPECT_EQ(NonogramBannerLayout::IsBannerActive, c.active);
        EXPECT_EQ(placeholder->activeSelf(), c.active);
        // y counts from the bottom edge. With the 150 high strip taken, the area starts at 150 and
        // keeps 1920 - 150 = 1770; without it the area still fills all 1920.
        const Engine::Rect screen{0, 0, 1080, 1920};
        const Engine::Rect above = area->rectTransform.RectIn(screen);
        EXPECT_FLOAT_EQ(above.x, 0);
        EXPECT_FLOAT_EQ(above.width, 1080);
        EXPECT_FLOAT_EQ(above.y, c.active ? 150 : 0) << "the area above the strip starts over it";
        EXPECT_FLOAT_EQ(above.height, c.active ? 1770 : 1920);
        EXPECT_EQ(RequestedEvents(), c.events);
        EXPECT_EQ(sdk->calls, c.active && c.sdk ? shown : std::vector<std::string>{});

        // The area's parent is the root made in Build, so this ends the whole screen; the step
        // afterwards lets the destruction run. The destroy call is expected even in rows where the
        // banner was never shown.
        Engine::Destroy(area->parent());
        runtime.Step(0.016);
        if (c.sdk) {
            // Stops the test here if the list is empty, since back() needs at least one element.
            ASSERT_FALSE(sdk->calls.empty());
            EXPECT_EQ(sdk->calls.back(), "destroy " + unit) << "the screen's end lets go of the banner";
        }
    }
}

TEST_F(NonogramBannerLayoutTest, TheRequestEventNamesTheBannerAndAFreshImpression) {
    remote->values["AdvertisementRemoteConfig"] = R"({"BannerEnabled":true,"BannerHeight":150})";
    GameServices::RegisterService<Economy::Vip::IVipService>(std::make_shared<Economy::Testing::StubVipService>(false));
    GameServices::RegisterService<Platform::IBannerAds>(std::make_shared<Platform::Testing::RecordingBannerAds>());
    // A fixed identifier makes the start of the impression ID predictable, while the IDs of the
    // two requests must still differ.
    KVAnalytics::SetDeviceIdentifierProvider([] { return std::string("device"); });
    Build()->SetBanner(CampaignType::Classic);
    Build()->SetBanner(CampaignType::Daily);
    const auto events = analytics->OfKind(AnalyticsRecorder::Kind::Event);
    ASSERT_EQ(events.size(), 2u);
    std::vector<std::string> ids;
    for (const auto& event : events) {
        ASSERT_EQ(event.parameters.size(), 4u);
        EXPECT_EQ(event.parameters[0], KVKit::AnalyticsParameter("kadlocation", "GameLevelBanner"));
        EXPECT_EQ(event.parameters[1], KVKit::AnalyticsParameter("kadtype", "banner"));
        EXPECT_EQ(event.parameters[2].parameterKey, "kimpression_id");
        EXPECT_EQ(event.parameters[3], KVKit::AnalyticsParameter("game_location", "GameLevelBanner"));
        ids.push_back(*event.parameters[2].Text());
        // rfind from position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(ids.back().rfind("device", 0), 0u);
    }
    EXPECT_NE(ids[0], ids[1]);
}

// The game's audio service, counting only the mutes.
class MuteCountingAudio : public Audio::IAudioGameService {
public:
    bool BGMEnabled() override { return true; }
    void SetBGMEnabled(bool) override {}
    bool SFXEnabled() override { return true; }
    void SetSFXEnabled(bool) override {}
    std::shared_ptr<Audio::KVAudioHandle> PlayAudio(const std::string&, bool) override { return nullptr; }
    void StopAudio(const std::shared_ptr<Audio::KVAudioHandle>&) override {}
    void PauseAudio(const std::shared_ptr<Audio::KVAudioHandle>&) override {}
    void PlayMusic(const std::string&) override {}
    std::shared_ptr<Engine::AudioMixerGroup> GetMixerGroup(const std::string&) override { return nullptr; }
    // Both calls go into one list, so their order is checked along with their number.
    void Mute() override { calls.push_back("mute"); }
    void Unmute() override { calls.push_back("unmute"); }
    void Dispose() override {}
    std::vector<std::string> calls;
};

// AdAudio is made before the service is registered, so this passes only if it looks the service up
// when called and not in its constructor.
TEST(AdAudio, ReachesTheAudioServiceRegisteredWhenAnAdPlays) {
    AdAudio audio;
    audio.Mute();  // no audio service yet: nothing to silence, nothing breaks
    auto service = std::make_shared<MuteCountingAudio>();
    GameServices::RegisterService<Audio::IAudioGameService>(service);
    audio.Mute();
    audio.Unmute();
    EXPECT_EQ(service->calls, (std::vector<std::string>{"mute", "unmute"}));
}

}  // namespace
}  // namespace Quintara::Ads
