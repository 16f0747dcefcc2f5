// End to end: the end screen of a won level, watched frame by frame (the picture, the times, the
// stars, the coins), and its buttons to the next level and to the level selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/LevelSelectSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "economy/NonogramRewardLib.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace {

using BootHarness::Click;
using BootHarness::FindObject;
using BootHarness::LoadClassicPackage;
using BootHarness::QueryRow;
using BootHarness::Solve;
using BootHarness::WaitForLevel;
using BootHarness::WatchedBoot;

// What the end screen showed, frame by frame, from the win on: the first frame of each step.
struct EndScreenRun {
    int revealSteps = 0;  // distinct heights of the picture's mask
    int revealed = -1, timesShown = -1, starsCounted = -1, coinsArrived = -1;
    std::vector<std::string> starTexts;  // the star counter's texts in order, each once
    int counterLow = INT_MAX;            // the lowest value the coin counter showed
    int coinsInFlight = 0;               // the most coins on their way at once
    int coinsFirstSeen = -1;
    std::string time, best, reward;
};

EndScreenRun WatchEndScreen(Engine::Runtime& runtime, Quintara::Nonogram::NonogramEndGame& end, int newStars,
                            int balance) {
    EndScreenRun run;
    std::set<int> heights;
    auto* mask = FindObject("RevealMask");
    auto* times = end.resultsInfoGraphics->timerText->gameObject()->parent();
    auto* coinLayer = FindObject("CoinLayer");
    for (int frame = 0; frame < 6 * 60; ++frame) {
        runtime.Step(Engine::Testing::kFrame);
        if (mask) heights.insert(static_cast<int>(mask->rectTransform.sizeDelta.y));
        if (run.revealed < 0 && mask && mask->rectTransform.sizeDelta.y >= 479.0f) run.revealed = frame;
        if (run.timesShown < 0 && times->activeInHierarchy()) run.timesShown = frame;
        const std::string stars = end.topHudInfoGraphics->starCounter->text;
        if (run.starTexts.empty() || run.starTexts.back() != stars) run.starTexts.push_back(stars);
        if (run.starsCounted < 0 && stars == std::to_string(newStars)) run.starsCounted = frame;
        if (coinLayer && coinLayer->childCount() > 0) {
            run.coinsInFlight = std::max(run.coinsInFlight, coinLayer->childCount());
            if (run.coinsFirstSeen < 0) run.coinsFirstSeen = frame;
        }
        if (end.currencyHolder) {
            run.counterLow = std::min(run.counterLow, end.currencyHolder->CurrentValue());
            if (run.coinsArrived < 0 && end.currencyHolder->CurrentValue() == balance) run.coinsArrived = frame;
        }
    }
    run.revealSteps = static_cast<int>(heights.size());
    run.time = end.resultsInfoGraphics->timerText->text;
    run.best = end.resultsInfoGraphics->timerRecordText->Text->text;
    run.reward = end.rewardValueText->text;
    return run;
}

TEST(BootTest, WinningAnEasyLevelPlaysTheEndScreenInOrderAndItsButtonsOpenTheNextLevelAndTheLevelSelection) {
    using Quintara::Nonogram::NonogramEndGame;
    using Quintara::ServiceLocator::GameServices;
    Engine::Testing::TempDir data;
    EndScreenRun first;
    int reward = 0, balanceBefore = 0, balanceAfter = 0, secondReward = 0, finalBalance = 0;
    std::string secondLevel, levelSelectPackage;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        const auto [classic, easy] = LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy);
        // Opened over the tutorial's first level, which the new player's start opened.
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        auto parts = WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board()) << "the open puzzle scene did not open another level";
        ASSERT_EQ(parts.screen->Board()->LevelConfig()->Id, "levelId_6");
        const int starsBefore = classic->CurrentStars();
        balanceBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        reward =
            Quintara::Economy::NonogramRewardLib::GetLevelReward(parts.screen->Board()->LevelConfig()->CellCount());
        ASSERT_GT(reward, 0);

        Engine::Testing::StepFrames(runtime, 3 * 60);  // a player takes a moment to look at the clues
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished()) << "the level was not won";
        auto* end = Engine::FindObjectOfType<NonogramEndGame>(true);
        ASSERT_TRUE(end);
        balanceAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        first = WatchEndScreen(runtime, *end, starsBefore + 1, balanceAfter);
        EXPECT_TRUE(end->HasStarted());
        EXPECT_FALSE(end->IsNewBest()) << "a first completion has no best time to beat";
        EXPECT_FALSE(end->NewPackageWasUnlocked()) << "every player is VIP";
        EXPECT_EQ(first.starTexts.front(), std::to_string(starsBefore));
        // The coloured picture the content build made for the level, not its silhouette.
        ASSERT_TRUE(end->resultsInfoGraphics->animatedSolutionImage->sprite);
        EXPECT_GT(end->resultsInfoGraphics->animatedSolutionImage->sprite->GetTexture()->Width(), 5);

        // Next: the package's following level in the level screen.
        auto* next = FindObject("NextButton");
        ASSERT_TRUE(next);
        Click(runtime, ui, *next);
        parts = WaitForLevel(runtime, "levelId_7");
        ASSERT_TRUE(parts.screen && parts.screen->Board()) << "Next did not open the following level";
        secondLevel = parts.screen->Board()->LevelConfig()->Id;

        // Level select, after the second win: the request names the package and opens its level selection.
        secondReward =
            Quintara::Economy::NonogramRewardLib::GetLevelReward(parts.screen->Board()->LevelConfig()->CellCount());
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished());
        Engine::Testing::StepFrames(runtime, 5 * 60);
        auto* levels = FindObject("LevelSelectButton");
        ASSERT_TRUE(levels);
        Click(runtime, ui, *levels);
        ASSERT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("LevelSelect"); }, 240));
        auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
        auto args =
            loader->GetSceneArguments<Quintara::Campaign::LevelSelectSceneArguments>("level-select", "LevelSelect");
        if (args && args->PackageResourcesProvider) levelSelectPackage = args->PackageResourcesProvider->Id;
        finalBalance = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });

    // In order: the picture in steps, the times, the stars counted up, the coins at the counter.
    EXPECT_GE(first.revealSteps, 5) << "the picture was not revealed in steps";
    EXPECT_GE(first.revealed, 0);
    EXPECT_GT(first.timesShown, first.revealed);
    EXPECT_GT(first.starsCounted, first.timesShown);
    EXPECT_GT(first.coinsFirstSeen, first.starsCounted);
    EXPECT_GT(first.coinsArrived, first.coinsFirstSeen);
    EXPECT_GE(first.coinsInFlight, 1) << "no coins flew to the counter";
    EXPECT_EQ(first.counterLow, balanceAfter - reward) << "the counter starts without the level's coins";
    EXPECT_EQ(balanceAfter, balanceBefore + reward);
    EXPECT_EQ(first.reward, "+" + std::to_string(reward));
    EXPECT_FALSE(first.time.empty());
    EXPECT_NE(first.best.find(first.time), std::string::npos) << first.best << " vs " << first.time;
    EXPECT_EQ(secondLevel, "levelId_7");
    EXPECT_EQ(levelSelectPackage, "Easy");

    // Stored: both levels completed with their times, and the coins of both.
    for (const char* id : {"levelId_6", "levelId_7"}) {
        const auto row = QueryRow(
            data.Path() / "GamePersistence.db",
            std::string("SELECT Completed, FastestTimeInSeconds FROM LevelProgressDao WHERE Id = '") + id + "'");
        ASSERT_EQ(row.size(), 2u) << id;
        EXPECT_EQ(row[0], "1") << id;
        EXPECT_LT(std::stoi(row[1]), 3600) << id;
    }
    const auto saved =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(finalBalance, balanceAfter + secondReward);
    const std::string coins = "\"kCreditSoftCurrency\":" + std::to_string(finalBalance);
    const auto at = saved[0].find(coins);
    ASSERT_NE(at, std::string::npos) << "the coins earned were not stored: " << saved[0];
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(saved[0][at + coins.size()]))) << saved[0];
}

}  // namespace
