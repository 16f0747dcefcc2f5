// End to end: the level screen's own pieces on the real boot: the starred finishes it counts for
// the rating trigger, and the banner strip it sets for the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/PackageResourcesProvider.h"
#include "engine/core/GameObject.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::ServiceLocator::GameServices;

// The game's remote configuration with banners on in the advertisement record.
class WithBannersOn : public KVKit::IRemoteConfig {
public:
    explicit WithBannersOn(std::shared_ptr<KVKit::IRemoteConfig> game) : game_(std::move(game)) {}
    std::string GetValue(const std::string& key) override {
        return key == "AdvertisementRemoteConfig" ? R"({"BannerEnabled":true,"BannerHeight":150})"
                                                  : game_->GetValue(key);
    }
    std::string GetRemoteValue(const std::string& key) override { return game_->GetRemoteValue(key); }

private:
    std::shared_ptr<KVKit::IRemoteConfig> game_;
};

// Opens a level of the package and waits until it plays.
Quintara::Nonogram::NonogramScene::Parts Open(Engine::Runtime& runtime, const BootHarness::ClassicPackage& pack,
                                              const std::string& levelId) {
    auto open = pack.package->GoToLevelScene(levelId, pack.campaign);
    return BootHarness::WaitForLevel(runtime, levelId);
}

}  // namespace

// The first level of Easy won, then opened again and won again: only the first win earns the
// star, so the rating trigger's stored count reads 1.
TEST(LevelTriggersBootTest, AWonLevelPlayedAgainCountsOneStarredFinishForTheRatingTrigger) {
    Engine::Testing::TempDir data;
    bool firstWon = false, secondWon = false;
    BootHarness::Boot(data.Path(), {.title = "triggers"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto easy = BootHarness::LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy.package);
        const std::string level = easy.package->LevelConfigs().front()->Id;
        auto parts = Open(runtime, easy, level);
        ASSERT_TRUE(parts.screen);
        ASSERT_TRUE(parts.screen->nonogramPopupTriggers) << "the level scene places the trigger counter";
        BootHarness::Solve(runtime, ui, parts);
        firstWon = parts.screen->LevelFinished();
        Engine::Testing::StepFrames(runtime, 60);

        parts = Open(runtime, easy, level);
        ASSERT_TRUE(parts.screen);
        Engine::Testing::StepFrames(runtime, 30);
        BootHarness::Solve(runtime, ui, parts);
        secondWon = parts.screen->LevelFinished();
        Engine::Testing::StepFrames(runtime, 60);
    });
    EXPECT_TRUE(firstWon);
    EXPECT_TRUE(secondWon);
    EXPECT_EQ(BootHarness::QueryRow(data.Path() / "GamePersistence.db",
                                    "SELECT currentProgress FROM TriggerConditionProgress WHERE Id = "
                                    "'RatingStarCountSinceLastSeen'"),
              std::vector<std::string>{"1"});
}

// A level opened by the VIP player of this edition shows no banner strip and reports nothing; the
// same level opened for a player who is not VIP, with banners on in the advertisement record,
// shows the strip, lifts the screen above it by the strip's height and reports the request once.
// Both are drawn in English and German (QUINTARA_SCREENSHOT_DIR when set).
TEST(LevelTriggersBootTest, TheBannerStripIsHiddenForAVipPlayerAndShownForOneWhoIsNot) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    auto recorder = std::make_shared<AnalyticsRecorder>();
    bool vipStripShown = true, vipActive = true, strip = false, active = false;
    float liftedBy = -1;
    int vipRequests = -1, requests = -1;
    auto count = [&] {
        int n = 0;
        for (const auto& e : recorder->OfKind(AnalyticsRecorder::Kind::Event))
            n += e.name == "ads_impression_requested";
        return n;
    };
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(), {.title = "banner"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            const auto easy = BootHarness::LoadClassicPackage(runtime, "Easy");
            ASSERT_TRUE(easy.package);
            const std::string level = easy.package->LevelConfigs().front()->Id;
            Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
            auto shoot = [&](const std::string& name) {
                BootHarness::ShootInEachLanguage(
                    runtime, ui, [&](const std::string& language) { return out / (name + "-" + language + ".png"); });
            };

            auto parts = Open(runtime, easy, level);
            ASSERT_TRUE(parts.screen && parts.screen->banner);
            vipStripShown = BootHarness::FindObject("BannerPlaceholder") != nullptr;
            vipActive = Quintara::Ads::NonogramBannerLayout::IsBannerActive;
            vipRequests = count();
            shoot("level-banner-vip");

            GameServices::RegisterService<KVKit::IRemoteConfig>(
                std::make_shared<WithBannersOn>(GameServices::GetService<KVKit::IRemoteConfig>()));
            GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
                std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false));
            parts = Open(runtime, easy, easy.package->LevelConfigs()[1]->Id);
            ASSERT_TRUE(parts.screen && parts.screen->banner && parts.safeArea);
            strip = BootHarness::FindObject("BannerPlaceholder") != nullptr;
            active = Quintara::Ads::NonogramBannerLayout::IsBannerActive;
            requests = count() - vipRequests;
            const auto* screenArea = BootHarness::FindUnder(*parts.safeArea, "NonBannerArea");
            ASSERT_TRUE(screenArea);
            const auto above = Engine::RectLayout::CanvasRectOf(*screenArea);
            const auto safe = Engine::RectLayout::CanvasRectOf(*parts.safeArea);
            ASSERT_TRUE(above && safe);
            liftedBy = above->height - safe->height;
            shoot("level-banner-shown");
            Quintara::Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
        });
    EXPECT_FALSE(vipStripShown);
    EXPECT_FALSE(vipActive);
    EXPECT_EQ(vipRequests, 0);
    EXPECT_TRUE(strip);
    EXPECT_TRUE(active);
    EXPECT_EQ(requests, 1);
    EXPECT_FLOAT_EQ(liftedBy, -150.0f) << "the screen above the strip is the strip's height shorter";
}
