// End to end: the news screen on the real boot, opened by its landing step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "screens/news/NewsClosedSignal.h"
#include "screens/news/NewsEntry.h"
#include "screens/news/NewsEntryGraphics.h"
#include "screens/news/NewsLandingStep.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::QueryRow;
using Quintara::News::NewsEntryGraphics;
using Quintara::ServiceLocator::GameServices;

NewsEntryGraphics* FirstCoinEntry() {
    for (auto* view : Engine::FindObjectsOfType<NewsEntryGraphics>(false))
        if (view->Entry() && view->Entry()->Reward == Quintara::News::RewardType::Coins && !view->IsClaimed())
            return view;
    return nullptr;
}

}  // namespace

// A new player's game, booted for real: the news landing step opens the news screen over the
// first scene with the shipped announcements; a tap on the gift's coin button pays its 100 coins
// once (a second tap finds no button), the back key closes the screen with its signal before the
// step's end, and a second landing in the same run opens nothing. The claimed row and the coins
// are read from the databases after.
TEST(NewsBootTest, TheLandingStepOpensTheShippedNewsAndATappedCoinRewardPaysOnce) {
    Engine::Testing::TempDir data;
    int coinsBefore = -1, coinsAfter = -1, views = 0, finished = 0;
    std::vector<std::string> order;
    std::string claimedId;
    bool secondLandingOpened = true;
    BootHarness::Boot(data.Path(), {.title = "news"}, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto dispatcher = GameServices::GetService<Quintara::GameSignals::ISignalDispatcher>();
        ASSERT_TRUE(dispatcher);
        auto closed = dispatcher->AddScopedListener<Quintara::News::NewsClosedSignal>(
            [&](const Quintara::News::NewsClosedSignal*) { order.push_back("closed"); });
        coinsBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();

        Quintara::News::NewsLandingStep().StartStep([&] {
            ++finished;
            order.push_back("finished");
        });
        NewsEntryGraphics* entry = nullptr;
        ASSERT_TRUE(runtime.RunUntil([&] { return (entry = FirstCoinEntry()) != nullptr; }, 300)) << "no news screen";
        Engine::Testing::StepFrames(runtime, 60);  // past the open animation
        views = static_cast<int>(Engine::FindObjectsOfType<NewsEntryGraphics>(false).size());
        claimedId = entry->Entry()->UniqueId;
        auto* button = entry->coinButton->gameObject();
        BootHarness::Click(runtime, ui, *button);
        Engine::Testing::StepFrames(runtime, 5);
        EXPECT_TRUE(entry->IsClaimed());
        EXPECT_FALSE(button->activeInHierarchy());
        BootHarness::Click(runtime, ui, *entry->gameObject());  // where the button was: nothing to pay

        ui.Input().InjectBackKey();
        ASSERT_TRUE(runtime.RunUntil(
            [] { return !Engine::SceneManager::IsSceneLoaded(Quintara::Constants::SceneNames::WhatsNew); }, 300));
        Quintara::News::NewsLandingStep().StartStep([&] { ++finished; });
        Engine::Testing::StepFrames(runtime, 10);
        secondLandingOpened = Engine::SceneManager::IsSceneLoaded(Quintara::Constants::SceneNames::WhatsNew);
        coinsAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    EXPECT_EQ(views, 5);
    EXPECT_EQ(claimedId, "news_welcome_gift") << "the coin reward of highest priority";
    EXPECT_EQ(coinsAfter, coinsBefore + 100);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "finished"}));
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(secondLandingOpened);

    const fs::path game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(QueryRow(game, "SELECT Claimed FROM NewsEntryDao WHERE Id = 'news_welcome_gift'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(QueryRow(game, "SELECT COUNT(*) FROM NewsEntryDao"), (std::vector<std::string>{"1"}));
    const auto credits =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NE(credits[0].find("\"kCreditSoftCurrency\":" + std::to_string(coinsAfter)), std::string::npos)
        << credits[0];
}
