/*
 * Tests the powerup effects on an opened level screen: the splash, the touch hand, the currency
 * animation, complete runs of three powerups, and a loss of focus in the middle of a run. The
 * tests step the runtime frame by frame until a condition holds or a frame limit is reached. Where
 * a run waits for the player, they inject taps in the middle of the canvas.
 */
#include "persistence/dao/LevelSaveStateDao.h"
#include "puzzle/hud/LevelPopupScenes.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/powerups/PowerupEffectsGraphics.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "nonogram/signals/PowerupFinishedSignal.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using namespace LevelScreenTesting;

class PowerupEffectsTest : public LevelScreenTest {
protected:
    PowerupEffectsGraphics& Effects() { return *Engine::FindObjectOfType<PowerupEffectsGraphics>(); }
    // The press and the release each get a frame of their own, so the input is not down and up
    // again within one frame.
    void TapMiddle() {
        const Engine::Vector2 middle = canvas->CanvasSize() * 0.5f;
        ui.Input().InjectPointerDown(*canvas, middle);
        runtime.Step(kFrame);
        ui.Input().InjectPointerUp(*canvas, middle);
        runtime.Step(kFrame);
    }
};

TEST_F(PowerupEffectsTest, SplashEndsHandFollowsAndCoinsCallBack) {
    OpenLevel();
    auto& effects = Effects();
    EXPECT_TRUE(effects.IsSplashDisabled());
    effects.SetSplashTrigger("ErrorScan");
    EXPECT_EQ(effects.splashText->text, "Error scan");
    EXPECT_FALSE(effects.IsSplashDisabled());
    // The limit is the splash length at 60 frames a second plus five spare frames, so a 2 second
    // splash would get 125. A splash that overstays fails here instead of hanging the test.
    EXPECT_TRUE(runtime.RunUntil([&] { return effects.IsSplashDisabled(); },
                                 static_cast<int>(60 * PowerupEffectsGraphics::SplashSeconds) + 5, kFrame));
    EXPECT_FALSE(effects.splash->gameObject()->activeSelf());

    // A splash whose object is switched off cannot hold a run.
    effects.SetSplashTrigger("RandomLine");
    // No frame has passed since the trigger, so the splash is cut off before it can run out by
    // itself.
    effects.gameObject()->SetActive(false);
    EXPECT_TRUE(effects.IsSplashDisabled());
    effects.gameObject()->SetActive(true);

    effects.SetTouchHandActive(true);
    // The hand moves while it is shown, so its resting height is noted now to check that hiding it
    // puts it back.
    const auto home = effects.touchHand->rectTransform.anchoredPosition;
    Frames(10);
    EXPECT_TRUE(effects.touchHand->activeSelf());
    effects.SetTouchHandActive(false);
    EXPECT_FALSE(effects.touchHand->activeSelf());
    EXPECT_EQ(effects.touchHand->rectTransform.anchoredPosition.y, home.y);

    int arrived = 0;
    // No frame is stepped between the call and the check, so the callback has to run, exactly
    // once, before the call returns.
    effects.PlayCurrencyConsumingAnimation(150, [&] { ++arrived; });
    EXPECT_EQ(arrived, 1);
}

TEST_F(PowerupEffectsTest, EveryPowerupRunEndsOnTheRealEffects) {
    credit->Balance = 1000;  // each run's first use from the level screen is paid
    OpenLevel();
    int finished = 0;
    auto listener =
        dispatcher->AddScopedListener<PowerupFinishedSignal>([&](const PowerupFinishedSignal*) { ++finished; });
    for (auto type : {PowerupType::ScatterReveal, PowerupType::ErrorScan, PowerupType::RandomLine}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The listener counts over all three runs, so each run is measured from the count at its
        // start.
        const int before = finished;
        screen->RunPowerup(std::make_shared<PowerupConfig>(type));
        ASSERT_TRUE(screen->PowerupIsRunning());
        // The random line waits for a touch; the others end by themselves.
        for (int attempt = 0; attempt < 10 && screen->PowerupIsRunning(); ++attempt) {
            // Each attempt allows up to 120 frames before a tap, so a run that ends by itself
            // within them is not tapped. Ten attempts bound the loop, and a run still going after
            // that fails the check below.
            runtime.RunUntil([&] { return !screen->PowerupIsRunning(); }, 120, kFrame);
            if (screen->PowerupIsRunning()) TapMiddle();
        }
        EXPECT_FALSE(screen->PowerupIsRunning());
        EXPECT_EQ(finished, before + 1);
        EXPECT_TRUE(Unlocked());
    }
}

TEST_F(PowerupEffectsTest, FocusLostDuringARunSavesTheBoardOnlyAfterTheRun) {
    OpenLevel();
    screen->RunPowerup(std::make_shared<PowerupConfig>(PowerupType::RandomLine));
    ASSERT_TRUE(screen->PowerupIsRunning());
    // Nothing taps during these frames, so the random line is still waiting for its touch when the
    // focus goes.
    Frames(60);
    runtime.SendApplicationFocus(false);
    Frames(2);
    // Neither the save nor the pause popup may appear while the run is unfinished; both are looked
    // for again after it ends.
    EXPECT_FALSE(database->GetObjectOrDefault<Quintara::Persistence::LevelSaveStateDao>("Id", level->Id));
    EXPECT_EQ(Engine::FindObjectOfType<PauseGraphics>(), nullptr);

    for (int attempt = 0; attempt < 10 && screen->PowerupIsRunning(); ++attempt) {
        // The run is already waiting here, so the tap comes before the frames, unlike in the test
        // above.
        TapMiddle();
        runtime.RunUntil([&] { return !screen->PowerupIsRunning(); }, 120, kFrame);
    }
    ASSERT_FALSE(screen->PowerupIsRunning());
    Frames(2);
    auto saved = database->GetObjectOrDefault<Quintara::Persistence::LevelSaveStateDao>("Id", level->Id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PowerupsUsed, 1);  // counted at the end of the run, before this save
    // And the pause popup opens, as for any focus loss in play.
    EXPECT_NE(WaitForOpenPopup<PauseGraphics>(), nullptr);
}

}  // namespace
