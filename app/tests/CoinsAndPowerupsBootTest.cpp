// End to end: a new player's coins, saved in the framework database and read back at the next
// start; the level screen's counter and the powerups they pay for; and a shop with nothing to sell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/shop/ShopProductIds.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "screens/tutorial/PowerupInfoGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BootRun;
using BootHarness::LoadClassicPackage;
using BootHarness::Positions;
using BootHarness::QueryRow;
using BootHarness::WaitForLevel;
using BootHarness::WaitForOpen;
using BootHarness::WaitForPlay;
using BootHarness::WatchedBoot;
using Quintara::Nonogram::NonogramScene;

// A new player's coins: the start-up gives the starting amount once, a spend is saved by the
// credit store's timer into the framework database, and the next start reads it back from there.
TEST(BootTest, ANewPlayersStartingCoinsAreSavedInTheFrameworkDatabaseAndSurviveTheNextStart) {
    using Quintara::Economy::SoftCurrencyLib;
    Engine::Testing::TempDir data;
    const std::string savedCredits = "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'";

    int startingCoins = -1, afterSpend = -1;
    const BootRun first = WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        startingCoins = SoftCurrencyLib::GetCurrentSoftCurrency();
        SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(120, Quintara::Economy::CreditsReasons::PowerupActivation,
                                                      nullptr, nullptr);
        afterSpend = SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the store's 10-second save delay
    });
    ASSERT_EQ(first.firstScene, "Nonogram");
    EXPECT_EQ(startingCoins, 300) << "the shipped InitialValue";
    EXPECT_EQ(afterSpend, 180);
    EXPECT_GE(Positions(first.console, {"[StartingSoftCurrency] A player without coins starts with 300"})[0], 0);
    const auto row = QueryRow(data.Path() / "KVDatabase.db", savedCredits);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_NE(row[0].find("\"kCreditSoftCurrency\":180"), std::string::npos) << row[0];

    int secondCoins = -1;
    const BootRun second = WatchedBoot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        secondCoins = SoftCurrencyLib::GetCurrentSoftCurrency();
    });
    ASSERT_EQ(second.firstScene, "MapClassic");
    EXPECT_EQ(secondCoins, 180) << "read back, not given again";
    EXPECT_LT(Positions(second.console, {"[StartingSoftCurrency]"})[0], 0);
}

// The level screen's coin counter, the one the coin flights go to.
Quintara::Currency::CurrencyHolderGraphics* CoinCounter() {
    auto service = Quintara::ServiceLocator::GameServices::GetService<Quintara::Currency::ICurrencyAnimation>();
    if (!service) return nullptr;
    try {
        return &service->GetCurrentHolder();
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TEST(BootTest, ANewPlayersCoinsShowOnTheLevelScreenFlyOutForAPaidPowerupAndAreThereAfterTheNextStart) {
    Engine::Testing::TempDir data;
    int starting = 0, price = 0;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        // An Easy level: the tutorial's first level keeps its coin counter hidden.
        ASSERT_TRUE(WaitForPlay(runtime).screen);
        const auto [classic, easy] = LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy);
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = WaitForLevel(runtime, easy->LevelConfigs().front()->Id);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        Engine::Testing::StepFrames(runtime, 2);
        auto* counter = CoinCounter();
        ASSERT_NE(counter, nullptr) << "no coin counter on the level screen";
        starting = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        EXPECT_GT(starting, 0) << "a new player starts with coins";
        EXPECT_EQ(counter->currencyText->text, std::to_string(starting));

        auto config =
            std::make_shared<Quintara::Nonogram::PowerupConfig>(Quintara::Nonogram::PowerupType::ScatterReveal);
        price = config->Price();
        ASSERT_GT(price, 0);
        ASSERT_GE(starting, price);
        parts.screen->RunPowerup(config);
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), starting - price);
        // The coins leave the counter, which counts down to the new balance while they fly.
        int flights = 0, between = 0;
        runtime.RunUntil(
            [&] {
                flights = std::max(
                    flights,
                    static_cast<int>(Engine::FindObjectsOfType<Quintara::Currency::CurrencyToTarget>().size()));
                const int shown = counter->CurrentValue();
                between += shown < starting && shown > starting - price;
                return !parts.screen->PowerupIsRunning();
            },
            900);
        EXPECT_FALSE(parts.screen->PowerupIsRunning());
        EXPECT_EQ(flights, 1);
        EXPECT_GT(between, 3) << "the counter jumped instead of counting down";
        EXPECT_EQ(counter->currencyText->text, std::to_string(starting - price));
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    ASSERT_GT(price, 0);
    // The new balance is what the framework database holds, and what the next start shows.
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("\"kCreditSoftCurrency\":" + std::to_string(starting - price)), std::string::npos)
        << saved[0];

    std::string shownAfter;
    int balanceAfter = -1;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        // The returning player starts on the map and opens the level again.
        const auto [classic, pack] = LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(pack);
        ASSERT_FALSE(pack->LevelConfigs().empty());
        auto open = pack->GoToLevelScene(pack->LevelConfigs().front()->Id, classic);
        const auto parts = WaitForLevel(runtime, pack->LevelConfigs().front()->Id);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        Engine::Testing::StepFrames(runtime, 2);
        balanceAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        if (auto* counter = CoinCounter()) shownAfter = counter->currencyText->text;
    });
    EXPECT_EQ(balanceAfter, starting - price);
    EXPECT_EQ(shownAfter, std::to_string(starting - price));
}

// Presses and releases the pointer on the middle of an element of a canvas, as a finger does.
bool TapOn(Engine::Runtime& runtime, Engine::UiSystem& ui, Engine::GameObject& object) {
    Engine::Canvas* canvas = nullptr;
    for (auto* o = &object; o && !canvas; o = o->parent()) canvas = o->GetComponent<Engine::Canvas>();
    auto* graphic = object.GetComponent<Engine::Graphic>();
    if (!canvas || !graphic) return false;
    for (const auto& item : canvas->CollectGraphics()) {
        if (item.graphic != graphic) continue;
        const Engine::Vector2 centre{item.canvasRect.x + item.canvasRect.width / 2,
                                     item.canvasRect.y + item.canvasRect.height / 2};
        ui.Input().InjectPointerDown(*canvas, centre);
        runtime.Step(Engine::Testing::kFrame);
        ui.Input().InjectPointerUp(*canvas, centre);
        runtime.Step(Engine::Testing::kFrame);
        return true;
    }
    return false;
}

// A player with ten stars on the classic path plays an Easy level: the carousel shows the four
// powerups, two unlocked and two locked by their stars; the first use is free, the next one
// spends its price, and a press the balance no longer covers opens the shop, empty without a
// store. The framework database keeps the balance, the game database the powerups' rows.
TEST(BootTest, TheCarouselOffersTheFourPowerupsAFreeFirstUseAPaidOneAndTheShopForAShortBalance) {
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::Nonogram::PowerupSelectorView;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    int starting = 0;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        ASSERT_TRUE(WaitForPlay(runtime).screen);
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        // Ten levels completed: the tutorial package and five of Easy.
        std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> easy;
        for (const char* id : {"First_Steps", "Easy"}) {
            auto pack = classic->GetPackageResourcesProvider(id);
            ASSERT_TRUE(pack) << id;
            auto load = pack->LoadPack();
            ASSERT_TRUE(runtime.RunUntil([&] { return load.IsCompleted(); }, 240)) << id;
            ASSERT_GE(pack->LevelConfigs().size(), std::string(id) == "Easy" ? 6u : 5u) << id;
            for (size_t i = 0; i < 5; ++i) {
                Quintara::Persistence::LevelProgressDao::ForceCompletion(
                    *database, Quintara::Campaign::CampaignType::Classic, pack->LevelConfigs()[i]->Id);
                classic->MarkLevelAsCompleted(pack->LevelConfigs()[i]->Id, id);
            }
            easy = pack;
        }
        ASSERT_EQ(classic->CurrentStars(), 10);
        const std::string levelId = easy->LevelConfigs()[5]->Id;
        auto open = easy->GoToLevelScene(levelId, classic);
        runtime.RunUntil(
            [&] {
                const auto found = NonogramScene::Find();
                return found.screen && found.screen->Board() && found.screen->Board()->LevelConfig()->Id == levelId &&
                       found.screen->Board()->IsTimerRunning();
            },
            900);
        auto parts = WaitForPlay(runtime);
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        ASSERT_EQ(parts.screen->Board()->LevelConfig()->Id, levelId);
        Engine::Testing::StepFrames(runtime, 2);
        starting = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        ASSERT_GE(starting, 100);

        const auto views = Engine::FindObjectsOfType<PowerupSelectorView>();
        ASSERT_EQ(views.size(), 1u) << "the level screen has its carousel";
        auto& selector = *views.front();
        auto openCarousel = [&] {
            Engine::Testing::StepFrames(runtime, 2);
            EXPECT_TRUE(TapOn(runtime, ui, *selector.AccessButton()->gameObject()));
            return runtime.RunUntil([&] { return selector.IsSelectorOpened(); }, 60);
        };
        // The information of a powerup not read about opens over the carousel; the player reads and closes it.
        auto readInformation = [&] {
            auto* info = WaitForOpen<Quintara::Tutorial::PowerupInfoGraphics>(runtime);
            if (!info) return false;
            info->ClosePopup();
            return runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Tutorial::PowerupInfoGraphics>(); },
                                    120);
        };
        auto runToEnd = [&] {
            return runtime.RunUntil([&] { return !parts.screen->PowerupIsRunning() && !selector.IsSelectorOpened(); },
                                    900);
        };
        ASSERT_TRUE(openCarousel());
        ASSERT_TRUE(readInformation()) << "scatter reveal's, at the first opening";
        struct Shown {
            std::string name, price;
            bool activate, free, locked;
            std::string stars;
        };
        std::vector<Shown> shown;
        for (int i = 0; i < 4; ++i) {
            Engine::Testing::StepFrames(runtime, 2);
            shown.push_back({selector.currentPowerupLabel->text, selector.priceText->text,
                             selector.activateButton->gameObject()->activeSelf(), selector.freeTag->activeSelf(),
                             selector.unlockInfo->gameObject()->activeSelf(),
                             selector.unlockInfo->starsToUnlock->text});
            EXPECT_TRUE(TapOn(runtime, ui, *selector.nextButton->gameObject()));
            Engine::Testing::StepFrames(runtime, 20);
        }
        ASSERT_EQ(shown.size(), 4u);
        const Shown expected[] = {{"Scatter reveal", "100", true, true, false, "5"},
                                  {"Random line", "150", true, true, false, "10"},
                                  {"Choose a line", "200", false, false, true, "15"},
                                  {"Error scan", "250", false, false, true, "20"}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(shown[i].name, expected[i].name);
            EXPECT_EQ(shown[i].price, expected[i].price);
            EXPECT_EQ(shown[i].activate, expected[i].activate);
            EXPECT_EQ(shown[i].free, expected[i].free);
            EXPECT_EQ(shown[i].locked, expected[i].locked);
            EXPECT_EQ(shown[i].stars, expected[i].stars);
        }

        // Round again to scatter reveal: its first use is free.
        Engine::Testing::StepFrames(runtime, 2);
        ASSERT_EQ(selector.currentPowerupLabel->text, "Scatter reveal");
        ASSERT_TRUE(TapOn(runtime, ui, *selector.activateButton->gameObject()));
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), starting);

        // The next opening starts on random line, unlocked and not read about yet; back to
        // scatter reveal, whose second use costs its price.
        ASSERT_TRUE(openCarousel());
        ASSERT_TRUE(readInformation()) << "random line's, at the next opening";
        Engine::Testing::StepFrames(runtime, 2);
        EXPECT_EQ(selector.currentPowerupLabel->text, "Random line");
        EXPECT_TRUE(TapOn(runtime, ui, *selector.previousButton->gameObject()));
        Engine::Testing::StepFrames(runtime, 20);
        ASSERT_EQ(selector.currentPowerupLabel->text, "Scatter reveal");
        EXPECT_FALSE(selector.freeTag->activeSelf());
        ASSERT_TRUE(selector.activateButton->interactable);
        ASSERT_TRUE(TapOn(runtime, ui, *selector.activateButton->gameObject()));
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), starting - 100);

        // Coins spent elsewhere while it is open: the press finds the balance short and opens the shop.
        ASSERT_TRUE(openCarousel());
        Engine::Testing::StepFrames(runtime, 2);
        ASSERT_TRUE(selector.activateButton->interactable);
        const int spend = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency() - 50;
        Quintara::Economy::SoftCurrencyLib::ConsumeSoftCurrency(spend, "Test");
        ASSERT_TRUE(TapOn(runtime, ui, *selector.activateButton->gameObject()));
        auto* shop = WaitForOpen<Quintara::Shop::ShopPopupGraphics>(runtime);
        ASSERT_TRUE(shop);
        EXPECT_TRUE(shop->IsEmpty()) << "a VIP player and no store: nothing for sale";
        EXPECT_TRUE(shop->emptyState->activeSelf());
        EXPECT_FALSE(parts.screen->PowerupIsRunning());
        EXPECT_EQ(Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), 50);
        ASSERT_TRUE(TapOn(runtime, ui, *shop->closeButton->gameObject()));
        ASSERT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupShop"); }, 120));
        ASSERT_TRUE(TapOn(runtime, ui, *selector.AccessButton()->gameObject()));
        ASSERT_TRUE(runtime.RunUntil([&] { return !selector.IsSelectorOpened(); }, 60));
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    ASSERT_GE(starting, 100);
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("\"kCreditSoftCurrency\":50"), std::string::npos) << saved[0];
    const auto game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(QueryRow(game, "SELECT Used, TutorialSeen FROM PowerupDao WHERE Id = 0 OR Id = 'ScatterReveal'"),
              (std::vector<std::string>{"1", "1"}))
        << "used, and its information seen at the first opening";
    EXPECT_EQ(QueryRow(game, "SELECT Used, TutorialSeen FROM PowerupDao WHERE Id = 1 OR Id = 'RandomLine'"),
              (std::vector<std::string>{"0", "1"}))
        << "random line never used, its information seen at the second opening";
}

// This edition sells nothing: the start-up makes no store purchase manager and no shop, and the
// game's shop facade lists no pack and buys nothing.
TEST(BootTest, TheGameStartsNoStoreAndItsShopListsNoPacks) {
    using Quintara::Economy::QuintaraShop;
    using Quintara::Economy::ShopProductIds;
    Engine::Testing::TempDir data;
    bool shopMade = true, initialized = true;
    std::vector<QuintaraShop::Listing> listed = {{}};
    const BootRun run = WatchedBoot(data.Path(), [&](Engine::Runtime&, Engine::UiSystem&) {
        shopMade = Quintara::Economy::KVShop::Shop() || Quintara::Economy::KVShop::IAP();
        initialized = QuintaraShop::IsInitialized();
        listed =
            QuintaraShop::ListProducts({ShopProductIds::ScProduct1, ShopProductIds::ScProduct2,
                                        ShopProductIds::ScProduct3, ShopProductIds::ScProduct4, ShopProductIds::NoAds});
    });
    ASSERT_FALSE(run.firstScene.empty());
    EXPECT_FALSE(shopMade);
    EXPECT_FALSE(initialized);
    EXPECT_TRUE(listed.empty());
    for (const auto& line : run.console)
        for (const char* module : {"StoreIAPManager", "ShopManager", "DummyIAPManager"})
            EXPECT_EQ(line.find(module), std::string::npos) << line;
    EXPECT_GE(Positions(run.console, {"Module initialized: CreditManager"})[0], 0);
}

}  // namespace
