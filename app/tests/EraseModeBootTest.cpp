// End to end: the erase-mode event on the real boot, from the menu bar to a claimed reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/erase/ErasedLevelRemoteConfig.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "nonogram/levels/NonogramGameMode.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/erase/PopupErasedReward.h"
#include "screens/erase/UIErasedLevelButton.h"
#include "screens/tutorial/UIErasedLevelTutorialPopup.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::BarButton;
using BootHarness::Click;
using BootHarness::WaitForOpen;
using OstrelLocalization::UI::Localization;
using Quintara::Campaign::IErasedLevelCampaignProgression;
using Quintara::Erase::UIErasedLevelButton;
using Quintara::Nonogram::NonogramScene;
using Quintara::ServiceLocator::GameServices;

bool MapReady() {
    return Engine::SceneManager::IsSceneLoaded("MapClassic") &&
           !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
}

// A returning player's boot: the first start (the tutorial level) has run before.
template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const BootHarness::Play& play) {
    BootHarness::Boot<Renderer>(dataDir, {.title = "erase", .arrived = MapReady}, play);
}

// The first start ends on the tutorial level; its play seeds the classic stars that open the event.
void FirstStartWithStars(const fs::path& dataDir, int stars) {
    BootHarness::Boot(dataDir, {.title = "erase"}, [&](Engine::Runtime&, Engine::UiSystem&) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        int stored = 0;
        for (const char* packageId : {"First_Steps", "Easy"}) {
            auto package = classic->GetPackageResourcesProvider(packageId);
            ASSERT_TRUE(package && package->PackageConfig());
            for (const auto& id : package->PackageConfig()->LevelIds) {
                if (stored == stars) break;
                auto row = package->GetLevelProgressWithDefault(id);
                row.Completed = true;
                ASSERT_TRUE(database->InsertData(row));
                ++stored;
            }
        }
    });
}

UIErasedLevelButton* EventButton() { return Engine::FindObjectOfType<UIErasedLevelButton>(); }

bool WaitForEventMap(Engine::Runtime& runtime) {
    return Engine::Testing::RunUntilAnswered(
        runtime,
        [] {
            auto* active = Engine::SceneManager::GetActiveScene();
            return active && active->name() == "MapEvent" &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") && EventButton();
        },
        1200, Engine::Testing::kFrame, std::chrono::microseconds(200));
}

// The erase-mode level once it plays; null parts when none opens.
NonogramScene::Parts WaitForErasePlay(Engine::Runtime& runtime) {
    runtime.RunUntil(
        [] {
            const auto parts = NonogramScene::Find();
            return parts.screen && parts.screen->Board() && parts.screen->Board()->IsTimerRunning() &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
        },
        1200);
    return NonogramScene::Find();
}

// Erases every cell outside the picture in rows [fromRow, toRow), one mouse drag over each run
// of them in each row.
void EraseToThePicture(Engine::Runtime& runtime, Engine::UiSystem& ui, const NonogramScene::Parts& parts, int fromRow,
                       int toRow) {
    const auto& level = *parts.screen->Board()->LevelConfig();
    for (int y = fromRow; y < toRow && y < level.Height(); ++y) {
        int x = 0;
        while (x < level.Width()) {
            if (level.Solution.Get(x, y)) {
                ++x;
                continue;
            }
            int last = x;
            while (last + 1 < level.Width() && !level.Solution.Get(last + 1, y)) ++last;
            BootHarness::RowDrag(runtime, ui, parts, y, x, last);
            if (!parts.screen->Board()) return;  // won and released
            x = last + 1;
        }
    }
}

struct Shots {
    fs::path folder;
    std::vector<fs::path> taken;
    void Take(Engine::Runtime& runtime, const std::string& name) {
        for (const char* language : {"en", "de"}) {
            Localization::SetCurrentLanguage(language);
            const fs::path file = folder / ("EraseMode_" + name + "_" + language + ".png");
            BootHarness::Shoot(runtime, file);
            taken.push_back(file);
        }
        Localization::SetCurrentLanguage("en");
    }
};

}  // namespace

// With ten classic stars the bar's Event button opens the event map: the first visit shows the
// how-to once, and Play opens the first "Easy" level of more than 225 cells in the erase mode,
// every cell painted. Erasing every cell outside the picture wins it: its points go to the event
// score and no coins are paid. With the score at its target the claim pays the reward before the
// score goes back to 0, so closing the reward popup with the back key keeps the coins; the map
// then offers play again and nothing more is paid. The databases are read after.
TEST(EraseModeBootTest, TheEventMapOpensAPaintedBigLevelWhoseWinScoresAndAClaimPaysOnceAlsoAfterTheBackKey) {
    Engine::Testing::TempDir data;
    FirstStartWithStars(data.Path(), 10);
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    Engine::Testing::TempDir pictures;
    Shots pictureSet{shots ? fs::path(shots) : pictures.Path()};

    int cells = 0, paintedAtStart = 0, coinsBeforePlay = -1, coinsAfterWin = -1, scoreAfterWin = -1,
        coinsBeforeClaim = -1, coinsAfterClaim = -1, scoreAfterClaim = -1, coinsAfterRevisit = -1, reward = 0;
    bool howToShown = false, firstTimeAfter = true, eraseMode = false, claimShown = false, popupOpen = false,
         popupClosed = false, playAfterClaim = false, claimAfterRevisit = true;
    std::string levelPackage, scoreText;
    Boot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto erased = GameServices::GetService<IErasedLevelCampaignProgression>();
        ASSERT_TRUE(erased) << "the start-up registers the erase-mode event";
        ASSERT_TRUE(erased->IsEnabled()) << "ten stars open it";
        ASSERT_TRUE(erased->RemoteConfig());
        reward = erased->RemoteConfig()->ScReward;

        auto* eventButton = BarButton("Event");
        ASSERT_TRUE(eventButton) << "the bar has the event button";
        Engine::Testing::StepFrames(runtime, 2);  // the bar laid out over the map
        Click(runtime, ui, *eventButton->gameObject());
        ASSERT_TRUE(WaitForEventMap(runtime));
        Engine::Testing::StepFrames(runtime, 30);
        howToShown = Engine::FindObjectOfType<Quintara::Tutorial::UIErasedLevelTutorialPopup>() != nullptr;
        firstTimeAfter = erased->Persistence().FirstTime();
        pictureSet.Take(runtime, "HowTo");
        ui.Input().InjectBackKey();
        runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Tutorial::UIErasedLevelTutorialPopup>(); },
                         120);
        pictureSet.Take(runtime, "EventMap");

        auto* button = EventButton();
        ASSERT_TRUE(button && button->eventPlayButton->gameObject()->activeInHierarchy());
        coinsBeforePlay = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Click(runtime, ui, *button->eventPlayButton->gameObject());
        auto parts = WaitForErasePlay(runtime);
        ASSERT_TRUE(parts.screen && parts.screen->Board()) << "no erase-mode level opened";
        const auto& board = *parts.screen->Board();
        eraseMode = parts.screen->GameMode() == Quintara::Nonogram::NonogramGameMode::Erase;
        cells = board.Width() * board.Height();
        levelPackage = parts.screen->PackageId();
        for (int x = 0; x < board.Width(); ++x)
            for (int y = 0; y < board.Height(); ++y) paintedAtStart += board.Cell(x, y).IsPainted();
        pictureSet.Take(runtime, "BoardStart");

        // Erase half the rows, look, then the rest: the picture's cells stay.
        erased->Persistence().SetCurrentScore(erased->RemoteConfig()->ToCompletePoints - 10);
        const int rows = board.Height();
        EraseToThePicture(runtime, ui, parts, 0, rows / 2);
        pictureSet.Take(runtime, "BoardMidErase");
        EraseToThePicture(runtime, ui, parts, rows / 2, rows);
        ASSERT_TRUE(
            runtime.RunUntil([] { return Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(); }, 300))
            << "erasing to the picture did not win the level";
        coinsAfterWin = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        scoreAfterWin = erased->Persistence().CurrentScore();

        erased->GoToCampaignScene(nullptr);
        ASSERT_TRUE(WaitForEventMap(runtime));
        Engine::Testing::StepFrames(runtime, 5);
        button = EventButton();
        claimShown = button->reclaimReward->gameObject()->activeInHierarchy();
        pictureSet.Take(runtime, "EventMapClaim");
        coinsBeforeClaim = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Click(runtime, ui, *button->reclaimReward->gameObject());
        popupOpen = WaitForOpen<Quintara::Erase::PopupErasedReward>(runtime) != nullptr;
        pictureSet.Take(runtime, "RewardPopup");
        ui.Input().InjectBackKey();
        popupClosed =
            runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Erase::PopupErasedReward>(); }, 120);
        Engine::Testing::StepFrames(runtime, 5);
        coinsAfterClaim = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        scoreAfterClaim = erased->Persistence().CurrentScore();
        playAfterClaim = button->eventPlayButton->gameObject()->activeInHierarchy() &&
                         !button->reclaimReward->gameObject()->activeInHierarchy();
        scoreText = button->currentScore->text;

        // Back on the map later: nothing more to claim, nothing more paid.
        erased->GoToCampaignScene(nullptr);
        runtime.RunUntil([&] { return EventButton() != button; }, 120);
        ASSERT_TRUE(WaitForEventMap(runtime));
        Engine::Testing::StepFrames(runtime, 5);
        claimAfterRevisit = EventButton()->reclaimReward->gameObject()->activeInHierarchy();
        coinsAfterRevisit = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    EXPECT_TRUE(howToShown) << "the first visit shows the how-to";
    EXPECT_FALSE(firstTimeAfter);
    EXPECT_TRUE(eraseMode);
    EXPECT_GT(cells, 225);
    EXPECT_EQ(levelPackage, "Easy") << "the very first event level comes from Easy";
    EXPECT_EQ(paintedAtStart, cells) << "every cell starts painted";
    EXPECT_EQ(coinsAfterWin, coinsBeforePlay) << "an event win pays no level reward";
    ASSERT_GT(reward, 0);
    EXPECT_EQ(scoreAfterWin, 100) << "10 short of the target, the win reaches it and stops there";
    EXPECT_TRUE(claimShown);
    EXPECT_TRUE(popupOpen);
    EXPECT_TRUE(popupClosed) << "the back key closes the reward popup";
    EXPECT_EQ(coinsAfterClaim, coinsBeforeClaim + reward) << "paid although the popup was closed with the back key";
    EXPECT_EQ(scoreAfterClaim, 0);
    EXPECT_TRUE(playAfterClaim);
    EXPECT_EQ(scoreText, "0/100");
    EXPECT_FALSE(claimAfterRevisit);
    EXPECT_EQ(coinsAfterRevisit, coinsAfterClaim) << "the claim pays once";

    // What the game kept: the coins and the event's entries in the framework database, and no
    // classic completion of the event's level in the game database.
    const auto credits = BootHarness::QueryRow(data.Path() / "KVDatabase.db",
                                               "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NE(credits[0].find("\"kCreditSoftCurrency\":" + std::to_string(coinsAfterRevisit)), std::string::npos)
        << credits[0];
    const auto score = BootHarness::QueryRow(data.Path() / "KVDatabase.db",
                                             "SELECT data FROM KVUserPrefs WHERE id = 'ErasedLevelCurrentScore'");
    ASSERT_EQ(score.size(), 1u);
    EXPECT_NE(score[0].find('0'), std::string::npos) << score[0];
    const auto firstTime = BootHarness::QueryRow(data.Path() / "KVDatabase.db",
                                                 "SELECT data FROM KVUserPrefs WHERE id = 'isFirstTimeOnEraseMode'");
    ASSERT_EQ(firstTime.size(), 1u);
    EXPECT_NE(firstTime[0].find("false"), std::string::npos) << firstTime[0];
    EXPECT_EQ(BootHarness::QueryRow(data.Path() / "GamePersistence.db",
                                    "SELECT COUNT(*) FROM LevelProgressDao WHERE Completed = 1")[0],
              "10")
        << "the event's level is not completed in the classic campaign";
    for (const auto& file : pictureSet.taken) EXPECT_GT(fs::file_size(file), 1000u) << file;
}

// Short of the stars the event needs, the map shows it greyed with its lock and the stars, no
// count-down and no action; the bar's button still leads there. Drawn in English and German.
TEST(EraseModeBootTest, ShortOfItsStarsTheEventIsGreyedWithItsLockAndOffersNothingToPlay) {
    Engine::Testing::TempDir data, pictures;
    FirstStartWithStars(data.Path(), 5);
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    Shots pictureSet{shots ? fs::path(shots) : pictures.Path()};
    bool enabled = true, lockShown = false, timerShown = true, anyAction = true, greyed = false;
    std::string stars;
    Boot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto erased = GameServices::GetService<IErasedLevelCampaignProgression>();
        ASSERT_TRUE(erased);
        enabled = erased->IsEnabled();
        auto* eventButton = BarButton("Event");
        ASSERT_TRUE(eventButton);
        Engine::Testing::StepFrames(runtime, 2);  // the bar laid out over the map
        Click(runtime, ui, *eventButton->gameObject());
        ASSERT_TRUE(WaitForEventMap(runtime));
        Engine::Testing::StepFrames(runtime, 30);
        ui.Input().InjectBackKey();  // the first visit's how-to
        runtime.RunUntil([] { return !Engine::FindObjectOfType<Quintara::Tutorial::UIErasedLevelTutorialPopup>(); },
                         120);
        auto* button = EventButton();
        lockShown = button->startBlock->activeInHierarchy();
        timerShown = button->timerHolder->activeInHierarchy();
        anyAction = false;
        for (auto* action :
             {&button->eventPlayButton, &button->eventAdsButton, &button->eventDisableButton, &button->reclaimReward})
            anyAction = anyAction || (*action)->gameObject()->activeInHierarchy();
        greyed = !button->grayableImages.empty();
        for (const auto& image : button->grayableImages)
            greyed = greyed && image->material && image->material->grayscale;
        stars = button->starsToUnlockText->text;
        pictureSet.Take(runtime, "EventMapLocked");
    });
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(lockShown);
    EXPECT_EQ(stars, "10");
    EXPECT_FALSE(timerShown);
    EXPECT_FALSE(anyAction);
    EXPECT_TRUE(greyed);
    for (const auto& file : pictureSet.taken) EXPECT_GT(fs::file_size(file), 1000u) << file;
}
