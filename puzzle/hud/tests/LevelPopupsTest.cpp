/*
 * Plays the level's popups from opening to answer: pause, defeat and the powerup offer are brought
 * up by the back key, wrong entries or a hard level, then answered with taps. The results are read
 * from the board, the timer, the lives, the coin balance, the recorded campaign calls and the
 * input lock. Popups open and close over several frames, so the tests wait for them before looking
 * at the outcome. Cases of one test share the fixture, which is why they go through Reopen to
 * start from a blank level.
 */
#include "engine/testsupport/LogCapture.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/PowerupDao.h"
#include "puzzle/hud/LevelPopupScenes.h"
#include "puzzle/hud/NonogramTopHud.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/lives/PopupDefeatedGraphics.h"
#include "puzzle/powerups/PopupPowerupOffer.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using namespace LevelScreenTesting;
using Quintara::Persistence::LevelSaveStateDao;

// Level screen fixture with the real popup scenes, and helpers that bring the level to a fresh
// start or to defeat.
class LevelPopupsTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        LevelPopupScenes::RegisterScenes();  // over the stand-in of the play tests
        // An empty map is enough: it only gives the loader somewhere to go when the level is left.
        Engine::SceneManager::RegisterScene("map-classic", "MapClassic", [](Engine::Scene&) {});
    }
    // Leaves the level for the map, forgets its saved play and opens it again.
    void Reopen() {
        // The level has to be gone before its record is deleted, so that a state saved on the way
        // out is removed too. Without the deletion the next case could start with the marks and
        // lives of the last one.
        loader->LoadScene("map-classic", "MapClassic");
        Frames(3);
        // The old screen went with its scene, so the pointer must not be used again before the
        // level is open.
        screen = nullptr;
        if (auto state = State()) database->DeleteData(*state);
        OpenLevel();
    }
    NonogramHealthController& Lives() { return *screen->HealthController(); }
    // Three refused wrong entries: the last life goes and the defeat popup opens.
    PopupDefeatedGraphics* LoseAllLives() {
        // These cells lie outside the picture and must still be blank, and all three lives must be
        // left: each entry costs one, 3 to 0. Callers check the result for null, in case the popup
        // did not open.
        Paint(2, 0);
        Paint(1, 1);
        Paint(0, 1);
        return WaitForOpenPopup<PopupDefeatedGraphics>();
    }
    // Empty when the level has no saved play.
    std::optional<LevelSaveStateDao> State() {
        return database->GetObjectOrDefault<LevelSaveStateDao>("Id", level->Id);
    }
};

TEST_F(LevelPopupsTest, BackKeyOpensThePauseAndResumeClosesItWithEverythingGivenBack) {
    OpenLevel();
    ASSERT_TRUE(Unlocked());
    // Taken before the pause opens, so the count after closing shows whether the popup removed its
    // own back key action.
    const int actionsInPlay = BackKeyActions();
    PressBack();
    auto* pause = WaitForOpenPopup<PauseGraphics>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(PauseGraphics::InPause);
    EXPECT_FALSE(screen->Board()->IsTimerRunning());
    EXPECT_EQ(pause->titleText->text, "LEVEL 07");

    PressBack();  // the back key closes it as resume does
    ASSERT_TRUE(WaitUntilGone<PauseGraphics>());
    EXPECT_FALSE(PauseGraphics::InPause);
    EXPECT_TRUE(screen->Board()->IsTimerRunning());
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(BackKeyActions(), actionsInPlay);

    // A second round shows that the pause can be opened again after a close, this time ended by
    // the button.
    PressBack();
    pause = WaitForOpenPopup<PauseGraphics>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(Tap(pause->resumeButton));
    ASSERT_TRUE(WaitUntilGone<PauseGraphics>());
    EXPECT_TRUE(screen->Board()->IsTimerRunning());
    EXPECT_TRUE(Unlocked());
}

TEST_F(LevelPopupsTest, PauseRestartReloadsAfterTheCloseAndTheLeavingButtonsCallTheirActionOnce) {
    OpenLevel();
    Paint(0, 0);
    PressBack();
    auto* pause = WaitForOpenPopup<PauseGraphics>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(Tap(pause->restartButton));
    ASSERT_TRUE(Tap(pause->restartButton));         // while it closes: ignored
    EXPECT_EQ(States(*screen->Board())[0], "P..");  // not before the close has ended
    ASSERT_TRUE(WaitUntilGone<PauseGraphics>());
    EXPECT_EQ(States(*screen->Board()), (std::vector<std::string>{"...", "...", "..."}));
    EXPECT_TRUE(screen->Board()->IsTimerRunning());
    const auto events = EventNames();
    // Opened and restarted: each start is one older record and its product-analytics twin.
    EXPECT_EQ(std::count(events.begin(), events.end(), "game_level_started"), 4);
    EXPECT_TRUE(Unlocked());

    struct Case {
        const char* button;
        const char* call;
    };
    for (const Case& c : {Case{"ExitButton", "GoToLevelSelect"}, Case{"HomeButton", "GoToCampaign"}}) {
        SCOPED_TRACE(c.button);
        Reopen();
        // Cleared after reopening, so that only calls made by the popup are compared.
        campaign->log.clear();
        PressBack();
        pause = WaitForOpenPopup<PauseGraphics>();
        ASSERT_NE(pause, nullptr);
        auto* button = pause->gameObject()->FindChild("Panel")->FindChild(c.button);
        ASSERT_TRUE(Tap(*button));
        // The log is compared as a whole below, so a second call from this tap would fail the
        // test.
        ASSERT_TRUE(Tap(*button));
        PressBack();  // leaving: the popup no longer closes on the back key
        EXPECT_EQ(campaign->log, (std::vector<std::string>{c.call}));
        EXPECT_TRUE(pause->IsOpen());
        // The campaign's scene change replaces the level and the popup with it.
        loader->LoadScene("map-classic", "MapClassic");
        ASSERT_TRUE(WaitUntilGone<PauseGraphics>());
        EXPECT_FALSE(PauseGraphics::InPause);
        // Neither the popup nor the level may leave an action behind, and the empty map adds none.
        EXPECT_EQ(BackKeyActions(), 0);
        EXPECT_TRUE(Unlocked());
    }
}

TEST_F(LevelPopupsTest, DefeatPopupAnswers) {
    struct Case {
        const char* name;
        int balance;
        const char* button;
        // What follows.
        int health;
        int balanceAfter;
        bool popupStays;
        std::vector<std::string> campaignCalls;
    };
    // Paying costs 100, so 300 becomes 200 and a single life comes back. Restarting is free and
    // gives all three lives.
    const std::vector<Case> cases = {
        {"continue by paying", 300, "BuyButton", 1, 200, false, {}},
        {"restart: a clean board with full lives", 300, "RestartButton", 3, 300, false, {}},
        {"leave", 300, "LeaveButton", 0, 300, true, {"GoToLevelSelect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the level opens, because the popup decides on opening whether the buy button
        // can be used.
        credit->Balance = c.balance;
        Reopen();
        campaign->log.clear();
        auto* popup = LoseAllLives();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(screen->Board()->IsTimerRunning());
        EXPECT_EQ(popup->buttonBuyValueText->text, "100");
        EXPECT_TRUE(popup->buttonBuy->gameObject()->activeSelf());
        EXPECT_FALSE(popup->buttonWatchAd->gameObject()->activeSelf());  // no ads in this edition
        PressBack();                                                     // does nothing here
        EXPECT_TRUE(popup->IsOpen());

        ASSERT_TRUE(Tap(*popup->gameObject()->FindChild("Panel")->FindChild(c.button)));
        Frames(30);
        EXPECT_EQ(credit->Balance, c.balanceAfter);
        EXPECT_EQ(campaign->log, c.campaignCalls);
        // Leaving only records the campaign call here and no scene change follows, so the popup is
        // still up and there is no resumed play to check.
        if (c.popupStays) continue;
        ASSERT_TRUE(WaitUntilGone<PopupDefeatedGraphics>());
        EXPECT_EQ(Lives().HealthState().GetHealth(), c.health);
        EXPECT_TRUE(screen->Board()->IsTimerRunning());
        EXPECT_TRUE(Unlocked());
        if (c.health == 3) {
            EXPECT_EQ(States(*screen->Board()), (std::vector<std::string>{"...", "...", "..."}));
        }
        // Buying a life keeps the board, with the last wrong entry turned into a cross.
        if (c.health == 1) {
            EXPECT_EQ(screen->Board()->Cell(0, 1).State(), NonogramCellState::Crossed);  // corrected
        }
    }
}

TEST_F(LevelPopupsTest, DefeatPopupWithoutEnoughCoinsOpensTheShopAndStays) {
    credit->Balance = 300;
    OpenLevel();
    auto* popup = LoseAllLives();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->buttonBuy->interactable);
    // The button was enabled at 300 and still takes the tap, so the balance has to be compared
    // with the price of 100 again at that moment.
    credit->Balance = 50;  // spent elsewhere while the popup is open
    Engine::SceneManager::RegisterScene("popup-shop", "PopupShop", [](Engine::Scene&) {});
    ASSERT_TRUE(Tap(popup->buttonBuy));
    Frames(30);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(credit->Balance, 50);
    EXPECT_TRUE(loader->IsSceneLoaded("PopupShop"));
    // No life was given, so the defeat still waits for an answer.
    EXPECT_TRUE(Lives().HealthState().IsDead());

    // Opened with too little, the buy button does not take the tap at all.
    Reopen();
    popup = LoseAllLives();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->buttonBuy->interactable);
}

TEST_F(LevelPopupsTest, DefeatWaitFailsWithAnErrorWhenNoPopupCanAnswer) {
    credit->Balance = 300;
    OpenLevel();
    Engine::Testing::LogCapture log;
    // A loader that asks for the popup but never shows it.
    auto fake = std::make_shared<FakeSceneLoader>();
    fake->loadsNothing = true;
    // Swapped in only after the level is open, since the level itself needs the real loader.
    GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(fake);
    Paint(2, 0);
    Paint(1, 1);
    Paint(0, 1);
    ASSERT_EQ(fake->loads.size(), 1u);
    // Steps past the time allowed for the popup to appear, with half a second to spare; the factor
    // 60 turns seconds into frames.
    Frames(static_cast<int>(60 * (NonogramHealthController::AppearSeconds + 0.5f)));
    EXPECT_EQ(log.Count(NonogramHealthController::MissingPopupError), 1);
    EXPECT_EQ(log.Count(NonogramHealthController::InvalidResolutionError), 1);  // the defeat routine ends
    EXPECT_FALSE(screen->Board()->IsTimerRunning());                            // and the level stays paused
    // Puts the real loader back before the fixture is torn down.
    GameServices::RegisterService<Quintara::SceneManagement::ISceneLoader>(loader);
}

TEST_F(LevelPopupsTest, PowerupOfferSendsItsAnswerOnce) {
    // Must be set before Reopen, which supplies the blank board the offer also depends on.
    level->Difficulty = Difficulty::Hard;  // a blank hard level offers the starting powerup
    struct Case {
        const char* name;
        bool accept;
        bool back;
    };
    for (const Case& c : {Case{"accept", true, false}, Case{"close", false, false}, Case{"back key", false, true}}) {
        SCOPED_TRACE(c.name);
        Reopen();
        analytics->Clear();
        auto* offer = WaitForOpenPopup<PopupPowerupOffer>();
        ASSERT_NE(offer, nullptr);
        if (c.back)
            PressBack();
        else
            ASSERT_TRUE(Tap(c.accept ? offer->ActivateButton : offer->CloseButton));
        ASSERT_TRUE(WaitUntilGone<PopupPowerupOffer>());
        std::vector<double> answers;
        // Collects the first parameter of each offer event: 1 for accepted, 0 for closed by button
        // or back key. A value that is not a number becomes -1 and matches neither, and comparing
        // the whole list also catches an answer sent twice.
        for (const auto& r : analytics->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event))
            if (r.name == PopupPowerupOffer::OfferedEvent) answers.push_back(r.parameters.at(0).Number().value_or(-1));
        EXPECT_EQ(answers, (std::vector<double>{c.accept ? 1.0 : 0.0}));
        // Accepting runs the random line (its first use from the offer is paid), which waits for a
        // touch anywhere and then ends.
        if (c.accept) {
            EXPECT_TRUE(screen->PowerupIsRunning());
            EXPECT_EQ(credit->Balance, 150);
            // Gives the powerup time to reach the point where it waits for the touch.
            Frames(90);
            const Engine::Vector2 middle = canvas->CanvasSize() * 0.5f;
            ui.Input().InjectPointerDown(*canvas, middle);
            // A frame between press and release lets the press be handled on its own.
            runtime.Step(kFrame);
            ui.Input().InjectPointerUp(*canvas, middle);
            ASSERT_TRUE(runtime.RunUntil([&] { return !screen->PowerupIsRunning(); }, 600, kFrame));
        }
        EXPECT_TRUE(Unlocked());
        // Accepting spent coins, so the next case gets a full balance again.
        credit->Balance = 300;
    }
}

}  // namespace
