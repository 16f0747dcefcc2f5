// End to end: the seasonal package offer on the carousel map, the skip-level purchase and the
// survey popups, on the real boot with a player who is not VIP, a pinned clock and the scripted
// store (this edition has neither an offer, a store nor a player who is not VIP).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/special/ISpecialCampaignProgression.h"
#include "campaigns/special/SpecialCampaignPackageOffer.h"
#include "content/config/PackageConfig.h"
#include "economy/testsupport/ScriptedStoreShop.h"
#include "engine/testsupport/TempDir.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/hud/NonogramBottomHud.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "puzzle/skiplevel/SkipLevelController.h"
#include "puzzle/skiplevel/UISkipLevelButton.h"
#include "puzzle/skiplevel/UISkipLevelPopup.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
#include "screens/special/SpecialCampaignBlockOffer.h"
#include "screens/special/SpecialCampaignBlockPackage.h"
#include "screens/survey/PopupSurveyGraphics.h"
#include "screens/survey/SurveyController.h"
#include "screens/survey/SurveyRewardsGraphics.h"
#include "screens/survey/SurveySceneArguments.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::QueryRow;
using BootHarness::Shoot;
using BootHarness::WaitForOpen;
using OstrelLocalization::UI::Localization;
using Quintara::Campaign::ISpecialCampaignProgression;
using Quintara::Campaign::SpecialCampaignPackageOffer;
using Quintara::ServiceLocator::GameServices;
using Quintara::Special::MapSpecialLoaderGraphics;
using Clock = SpecialCampaignPackageOffer::Clock;

// The game's assets with some built-in remote records replaced: Winter offered from 20 December
// 2021 for 7 days, and skipping a level sold as "skip_level".
fs::path AssetsWithOffers(const fs::path& folder) {
    fs::copy(QUINTARA_TEST_ASSETS, folder, fs::copy_options::recursive);
    const fs::path file = folder / "resources/KVRemoteConfig/RemoteConfigDefaults.json";
    std::ifstream in(file);
    auto defaults = nlohmann::json::parse(in);
    in.close();
    defaults["SpecialCampaignOffersRemoteConfig"]["Offers"] = nlohmann::json::parse(R"([
        {"IsEnabled": true, "PackageId": "Winter", "PackageProductId": "special_winter",
         "PackageProductIdVip": "special_vip_winter", "OfferStart": "2021-12-20", "OfferDuration": 7}])");
    defaults["SkipLevelRemoteConfig"]["IsEnabled"] = true;
    defaults["SkipLevelRemoteConfig"]["ProductId"] = "skip_level";
    std::ofstream(file) << defaults.dump(2);
    return folder;
}

Clock::time_point LocalMidnight(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&parts));
}

// A player who is not VIP, on a clock pinned to 2 days, 3 hours, 4 minutes and 5 seconds before
// Winter's offer ends, with the scripted store selling the offer's and the skip's products.
struct OfferWorld {
    Clock::time_point now;
    Quintara::Economy::Testing::ScriptedStoreShop shop;

    void Enter() {
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
            std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false));
        MapSpecialLoaderGraphics::EverySpecialPackageCountsAsBought = false;
        now = LocalMidnight(2021, 12, 27) - std::chrono::hours(51) - std::chrono::minutes(4) - std::chrono::seconds(5);
        SpecialCampaignPackageOffer::SetNowForTesting([this] { return now; });
        shop.Sell("special_winter", "2,99 €").Sell("special_vip_winter", "1,99 €").Sell("skip_level", "0,99 €");
        shop.Start();
    }
};

template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const fs::path& assets, const BootHarness::Play& play) {
    BootHarness::Boot<Renderer>(dataDir, {.assets = assets, .title = "offers"}, play);
}

MapSpecialLoaderGraphics* OpenSpecialMap(Engine::Runtime& runtime) {
    auto seasonal = GameServices::GetService<ISpecialCampaignProgression>();
    if (!seasonal) return nullptr;
    seasonal->GoToCampaignScene(nullptr);
    return BootHarness::WaitForCarouselMap(runtime);
}

std::string ShotFolder(const fs::path& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? std::string(shots) : fallback.string();
}

// The first level of the classic package "Easy" on the level screen, with its skip button shown
// as the bottom bar would show it; null when it does not open.
Quintara::Nonogram::UISkipLevelButton* OpenEasyLevelWithSkip(Engine::Runtime& runtime, std::string& levelId) {
    auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
    auto easy = classic ? classic->GetPackageResourcesProvider("Easy") : nullptr;
    EXPECT_TRUE(easy && easy->PackageConfig());
    if (!easy || !easy->PackageConfig()) return nullptr;
    levelId = easy->PackageConfig()->LevelIds.front();
    auto load = easy->LoadPack();
    runtime.RunUntil([&] { return load.IsCompleted(); }, 600);
    auto open = easy->GoToLevelScene(levelId, classic);
    const bool playing = runtime.RunUntil(
        [&] {
            const auto scene = Quintara::Nonogram::NonogramScene::Find();
            return scene.screen && scene.screen->Board() && scene.screen->Board()->LevelConfig() &&
                   scene.screen->Board()->LevelConfig()->Id == levelId && scene.screen->Board()->IsTimerRunning();
        },
        900);
    EXPECT_TRUE(playing) << "the level did not open";
    auto* bar = Engine::FindObjectOfType<Quintara::Nonogram::NonogramBottomHud>();
    if (!playing || !bar) return nullptr;
    bar->SetSkipLevelButtonActive(true);
    Engine::Testing::StepFrames(runtime, 3);
    auto* skip = bar->skipLevelButton.Get();
    return skip && skip->skipLevelButton && skip->skipLevelButton->gameObject()->activeInHierarchy() ? skip : nullptr;
}

}  // namespace

// The map puts Winter's offer first on the strip with its countdown, which runs; a tap on its buy
// button buys Winter through the store, the thanks open, and closing them reopens the map with
// Winter owned: its package card instead of the offer. The package row says bought after.
TEST(OffersBootTest, TheSpecialMapSellsWintersOfferThroughTheStoreAndThenShowsItOwned) {
    Engine::Testing::TempDir data, temp;
    const auto assets = AssetsWithOffers(temp.Path() / "assets");
    OfferWorld world;
    std::string countdown, countdownLater;
    std::vector<std::string> sheets;
    bool vipButtonShown = true, ownedAfter = false, offerAfter = true;
    Boot(data.Path(), assets, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        world.Enter();
        auto* map = OpenSpecialMap(runtime);
        ASSERT_TRUE(map);
        auto* card = map->OfferBlock();
        ASSERT_TRUE(card) << "no offer card on the strip";
        EXPECT_EQ(card->Index, 0);
        countdown = card->TimerText->text;
        vipButtonShown = card->BecomeVipButton->gameObject()->activeInHierarchy();
        world.now += std::chrono::seconds(1);
        Engine::Testing::StepFrames(runtime, 65);
        countdownLater = card->TimerText->text;

        Click(runtime, ui, *card->BuyButton->gameObject());
        sheets = world.shop.store->PurchaseSheets;
        ASSERT_EQ(sheets.size(), 1u);
        world.shop.store->Deliver("special_winter");
        auto* thanks = WaitForOpen<Quintara::Popups::PopupPurchaseSuccessGraphics>(runtime, 300);
        ASSERT_TRUE(thanks) << "no thanks after the purchase";
        thanks->ClosePopup();
        ASSERT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPurchaseSuccess"); }, 300));
        runtime.RunUntil(
            [&] {
                map = Engine::FindObjectOfType<MapSpecialLoaderGraphics>();
                return map && map->IsReady() && !map->OfferBlock();
            },
            600);
        ASSERT_TRUE(map && map->IsReady());
        offerAfter = map->OfferBlock() != nullptr;
        for (auto* block : map->EachPackageBlock())
            if (block->Package && block->Package->Id == "Winter") ownedAfter = true;
    });
    EXPECT_EQ(countdown, "2d 03:04:05");
    EXPECT_EQ(countdownLater, "2d 03:04:04");
    EXPECT_TRUE(vipButtonShown) << "a player who is not VIP is shown the way to VIP";
    EXPECT_EQ(sheets, std::vector<std::string>{"special_winter"}) << "the regular price's product";
    EXPECT_FALSE(offerAfter);
    EXPECT_TRUE(ownedAfter);
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db", "SELECT Bought FROM PackProgressDao WHERE Id = 'Winter'"),
              std::vector<std::string>{"1"});
}

// A tap on the level's skip button opens the offer; buying it through the store ends the level as
// won: the end screen plays and the level's row says completed.
TEST(OffersBootTest, ABoughtSkipEndsTheLevelAsWon) {
    Engine::Testing::TempDir data, temp;
    const auto assets = AssetsWithOffers(temp.Path() / "assets");
    OfferWorld world;
    std::string levelId, price;
    bool ended = false;
    Boot(data.Path(), assets, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        world.Enter();
        auto* skip = OpenEasyLevelWithSkip(runtime, levelId);
        ASSERT_TRUE(skip) << "no skip button on the level";
        Click(runtime, ui, *skip->skipLevelButton->gameObject());
        auto* popup = WaitForOpen<Quintara::Nonogram::UISkipLevelPopup>(runtime, 300);
        ASSERT_TRUE(popup);
        price = popup->buySkipLevelPrice->text;
        Click(runtime, ui, *popup->buySkipLevelButton->gameObject());
        ASSERT_EQ(world.shop.store->PurchaseSheets, std::vector<std::string>{"skip_level"});
        world.shop.store->Deliver("skip_level");
        ended = runtime.RunUntil([] { return Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(); }, 300);
        Engine::Testing::StepFrames(runtime, 30);
    });
    EXPECT_EQ(price, "0,99 €");
    EXPECT_TRUE(ended) << "no end screen after the skip";
    EXPECT_EQ(QueryRow(data.Path() / "GamePersistence.db",
                       "SELECT Completed FROM LevelProgressDao WHERE Id = '" + levelId + "'"),
              std::vector<std::string>{"1"});
}

// The offer card on the map, the skip-level offer over the level and the survey invitation and
// thanks, drawn in English and German. The pictures go to QUINTARA_SCREENSHOT_DIR when that is
// set, else to a temporary folder.
TEST(OffersBootTest, TheOfferCardTheSkipOfferAndTheSurveyPopupsAreDrawnInEnglishAndGerman) {
    Engine::Testing::TempDir data, temp;
    const auto assets = AssetsWithOffers(temp.Path() / "assets");
    const fs::path out = ShotFolder(temp.Path());
    OfferWorld world;
    std::vector<std::string> names;
    Boot<Engine::SdlRenderer>(data.Path(), assets, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        world.Enter();
        auto shoot = [&](const std::string& name, int frames = 30) {
            Shoot(runtime, out / (name + ".png"), frames);
            names.push_back(name + ".png");
        };
        for (const char* language : {"en", "de"}) {
            Localization::SetCurrentLanguage(language);
            auto* map = OpenSpecialMap(runtime);
            ASSERT_TRUE(map);
            ASSERT_TRUE(map->OfferBlock());
            shoot(std::string("OfferCard_") + language);
            map->OfferBlock()->SetInteractable(false);
            shoot(std::string("OfferCardEnded_") + language, 3);
            // Away and back: the loader does not open the map over itself.
            GameServices::GetService<Quintara::SceneManagement::ISceneLoader>()->LoadScene("map-classic", "MapClassic");
            runtime.RunUntil([] { return !Engine::FindObjectOfType<MapSpecialLoaderGraphics>(); }, 300);
        }
        ASSERT_TRUE(OpenSpecialMap(runtime));

        auto survey = std::make_shared<Quintara::Survey::SurveyController>();
        GameServices::RegisterService<Quintara::Survey::ISurveyController>(survey);
        Quintara::Survey::SurveyInfo info{"taste", "https://surveys.quintara.example/taste", 0, 99, 40};
        for (const char* language : {"en", "de"}) {
            Localization::SetCurrentLanguage(language);
            survey->OpenSurveyPopup(info, nullptr);
            auto* popup = WaitForOpen<Quintara::Survey::PopupSurveyGraphics>(runtime, 300);
            ASSERT_TRUE(popup);
            shoot(std::string("SurveyPopup_") + language);
            popup->ClosePopup();
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupSurvey"); }, 300);
        }
        for (const char* language : {"en", "de"}) {
            Localization::SetCurrentLanguage(language);
            auto args = std::make_shared<Quintara::Survey::SurveyRewardsSceneArgument>();
            args->Coins = 40;
            GameServices::GetService<Quintara::SceneManagement::ISceneLoader>()->LoadScene(
                "popup-survey-reward", "PopupSurveyReward", Engine::LoadSceneMode::Additive, args);
            auto* thanks = WaitForOpen<Quintara::Survey::SurveyRewardsGraphics>(runtime, 300);
            ASSERT_TRUE(thanks);
            shoot(std::string("SurveyReward_") + language);
            thanks->ClosePopup();
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupSurveyReward"); }, 300);
        }

        Localization::SetCurrentLanguage("en");
        std::string levelId;
        auto* skip = OpenEasyLevelWithSkip(runtime, levelId);
        ASSERT_TRUE(skip);
        shoot("SkipLevelButton_en", 180);  // once the survey's coins have landed
        for (const char* language : {"en", "de"}) {
            Localization::SetCurrentLanguage(language);
            skip->OnClickSkipLevel();
            auto* popup = WaitForOpen<Quintara::Nonogram::UISkipLevelPopup>(runtime, 300);
            ASSERT_TRUE(popup);
            shoot(std::string("SkipLevelPopup_") + language);
            popup->ClosePopup();
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupSkipLevel"); }, 300);
        }
    });
    EXPECT_EQ(names.size(), 11u);
    for (const auto& name : names) EXPECT_GT(fs::file_size(out / name), 1000u) << name;
}
