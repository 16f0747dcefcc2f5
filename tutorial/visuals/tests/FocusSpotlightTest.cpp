/*
 * Checks the spotlight's hole geometry as plain arithmetic, then the life of a shown spotlight:
 * closing in, being dismissed by tap, back key or call, and fading out. The later tests share one
 * fixture with a control of 200 by 100, and count close actions, back-key entries and taps. Most
 * wait 1.1 seconds after a focus or dismissal, so that the animation has ended before they look at
 * the result.
 */
#include "tutorial/visuals/FocusSpotlight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tutorial/visuals/SpotlightOverlay.h"
#include "tutorial/visuals/UiPlacement.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Quintara::Tutorial::FocusSpotlight;
using VisualsTesting::VisualsTest;
using V = Engine::Vector2;

// ComputeHole takes the position and size of the start and end controls, then the end's own
// position, which only picks the edges to centre between. The size is the full outer span times
// the factor: in the row, from -400 to 330 is 730, times 2.2 is 1606.
TEST(FocusSpotlightHole, TheHoleSpansBothControlsTimesTheDistanceFactor) {
    const V factor{2.2f, 1.5f};
    const struct {
        const char* what;
        V i, is, e, es, endOwn;
        V size, position;
    } cases[] = {
        {"one control: centred, 2.2 by 1.5 times its size",
         {100, 200},
         {80, 40},
         {100, 200},
         {80, 40},
         {100, 200},
         {176, 60},
         {100, 200}},
        {"a row: start left of the end's own x, centred on the outer edges",
         {-300, 0},
         {200, 60},
         {300, 0},
         {60, 60},
         {500, 0},
         {1606, 90},
         {-35, 0}},
        {"start right of the end's own x: centred on the inner edges",
         {-300, 0},
         {200, 60},
         {300, 0},
         {60, 60},
         {-500, 0},
         {1606, 90},
         {35, 0}},
        {"a column: the y takes the inner edges when the start lies above",
         {0, 400},
         {60, 200},
         {0, -300},
         {60, 60},
         {0, -600},
         {132, 1245},
         {0, 85}},
    };
    // The row centres between -400 and 330, which is -35. With the end's own x at -500 the facing
    // edges -200 and 270 are used instead, giving 35. In the column the start's top at 500 and the
    // end's bottom at -330 give 85.
    for (const auto& c : cases) {
        const auto hole = FocusSpotlight::ComputeHole(c.i, c.is, c.e, c.es, c.endOwn, factor);
        EXPECT_NEAR(hole.sizeDelta.x, c.size.x, 0.01f) << c.what;
        EXPECT_NEAR(hole.sizeDelta.y, c.size.y, 0.01f) << c.what;
        EXPECT_NEAR(hole.anchoredPosition.x, c.position.x, 0.01f) << c.what;
        EXPECT_NEAR(hole.anchoredPosition.y, c.position.y, 0.01f) << c.what;
    }
}

class FocusSpotlightTest : public VisualsTest {
protected:
    // The control lies at (120, -300) from the canvas centre, and the tests tap it at (540 + 120,
    // 960 - 300).
    void SetUp() override {
        VisualsTest::SetUp();
        layer = &BareCanvas();
        spotlight = &FocusSpotlight::Create(*layer);
        control = Engine::GameObject::Create("Control", layer);
        control->rectTransform.anchoredPosition = {120, -300};
        control->rectTransform.sizeDelta = {200, 100};
        Frame();
    }
    V MaskSize() { return spotlight->mask->rectTransform.sizeDelta; }
    float OverlayAlpha() { return spotlight->backgroundImage->materialColor.a; }
    bool Shown() { return spotlight->gameObject()->activeSelf(); }

    Engine::GameObject* layer = nullptr;
    FocusSpotlight* spotlight = nullptr;
    Engine::GameObject* control = nullptr;
    // Raised by the close actions the tests pass in, to show whether and how often they ran.
    int closes = 0;
};

TEST_F(FocusSpotlightTest, OnOneControlTheHoleClosesInFromFiveTimesItsSizeInWholeUnitsWhileTheOverlayFadesIn) {
    spotlight->Focus(
        *control, *control, [this] { ++closes; }, false);
    EXPECT_TRUE(Shown());
    // The control's 200 by 100 times 2.2 and 1.5; the opening size below is five times that, 2200
    // by 750.
    EXPECT_EQ(spotlight->finalSizeDelta, V(440, 150));
    EXPECT_EQ(spotlight->finalAnchoredPosition, V(120, -300));
    EXPECT_EQ(MaskSize(), V(2200, 750));
    EXPECT_EQ(spotlight->mask->rectTransform.anchoredPosition, V(120, -300));
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(spotlight->backgroundImage->color.a, 0.0f) << "the image's own colour is the end colour at alpha 0";
    float lastAlpha = 0.0f;
    // The frames run past the end of the animation, so the exact final size and alpha can be
    // expected after the loop. Inside it the alpha may pause but must not drop.
    for (int i = 0; i < 66; ++i) {
        Frame();
        EXPECT_EQ(MaskSize().x, std::round(MaskSize().x)) << "frame " << i;
        EXPECT_EQ(MaskSize().y, std::round(MaskSize().y)) << "frame " << i;
        EXPECT_GE(OverlayAlpha(), lastAlpha);
        lastAlpha = OverlayAlpha();
    }
    EXPECT_EQ(MaskSize(), V(440, 150));
    EXPECT_FLOAT_EQ(OverlayAlpha(), spotlight->endColor.a);
    EXPECT_EQ(BackKeyActions(), 0) << "no back key for this one";
    // Pressed before the tap, so that a count still at zero shows the key alone does not close
    // this spotlight.
    PressBack();
    EXPECT_EQ(closes, 0);
    // Its own control: a tap in the hole dismisses it.
    TapAt({540 + 120, 960 - 300});
    EXPECT_EQ(closes, 1);
    Seconds(1.1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(MaskSize(), V(2200, 750)) << "it opened out again";
}

TEST_F(FocusSpotlightTest, TheBackKeyDismissesALineSpotlightOnceAndItsEntryGoesWithIt) {
    auto* end = Engine::GameObject::Create("End", layer);
    end->rectTransform.anchoredPosition = {400, -300};
    end->rectTransform.sizeDelta = {60, 60};
    spotlight->Focus(
        *control, *end, [this] { ++closes; }, true);
    // The entry is there as soon as Focus returns, before the hole has closed in.
    EXPECT_EQ(BackKeyActions(), 1);
    Seconds(1.1);
    TapAt({540 + 120, 960 - 300});
    EXPECT_EQ(closes, 0) << "a tap in a back-key spotlight's hole does nothing";
    PressBack();
    EXPECT_EQ(closes, 1);
    // The entry goes with the dismissal itself, not at the end of the fade, so the second press
    // finds nothing of the spotlight's to run.
    EXPECT_EQ(BackKeyActions(), 0);
    PressBack();
    spotlight->Dismiss();
    EXPECT_EQ(closes, 1) << "a second dismiss only fades";
    Seconds(1.1);
    EXPECT_FALSE(Shown());
}

TEST_F(FocusSpotlightTest, ADismissWithoutACloseActionOnlyFadesAndRemovesNoOneElsesEntry) {
    int below = 0;
    // Stands for another owner's entry. It is registered before the spotlight, which adds none of
    // its own here, so a dismissal that removed an entry regardless would take this one.
    const auto handle = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent([&] { ++below; });
    spotlight->Focus(*control, *control, nullptr, false);
    Seconds(1.1);
    spotlight->Dismiss();
    EXPECT_EQ(BackKeyActions(), 1);
    Seconds(1.1);
    EXPECT_FALSE(Shown());
    PressBack();
    EXPECT_EQ(below, 1);
    // The action refers to a local variable, so it must be taken out before the test returns.
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(handle);
}

TEST_F(FocusSpotlightTest, ASpotlightThatFadesOrGoesWithoutADismissTakesItsBackKeyEntryWithIt) {
    // Faded by the tutorial's teardown: the close action never runs, the entry goes.
    spotlight->Focus(
        *control, *control, [this] { ++closes; }, true);
    ASSERT_EQ(BackKeyActions(), 1);
    // FadeOut hides the spotlight without going through Dismiss, so the entry has to be dropped
    // here too; otherwise a press during the fade would still run the close action.
    spotlight->FadeOut();
    EXPECT_EQ(BackKeyActions(), 0);
    PressBack();
    Seconds(1.1);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(Shown());
    // Destroyed while shown.
    spotlight->Focus(
        *control, *control, [this] { ++closes; }, true);
    ASSERT_EQ(BackKeyActions(), 1);
    // No fade runs on this path, so the removal has to come from the destruction itself.
    Engine::Destroy(spotlight->gameObject());
    Frame();
    EXPECT_EQ(BackKeyActions(), 0);
    PressBack();
    EXPECT_EQ(closes, 0);
}

// The overlay swallows touches while shown and lets them through once it starts to fade: the
// player's first tap after a spotlight closes reaches the board.
TEST_F(FocusSpotlightTest, TouchesOutsideTheHoleReachWhatLiesBelowOnlyOnceItFades) {
    auto* below = Engine::GameObject::Create("Below", layer);
    // Puts it behind the spotlight, which was created earlier under the same layer and would
    // otherwise lie beneath it.
    below->SetAsFirstSibling();
    below->rectTransform.anchoredPosition = {-300, 600};
    below->rectTransform.sizeDelta = {200, 200};
    below->AddComponent<Engine::Image>();
    int taps = 0;
    auto tapped = below->AddComponent<Engine::Button>()->onClick.Subscribe([&] { ++taps; });
    // Well outside the hole, which spans x 440 to 880 and y 585 to 735 around the control, so the
    // tap meets the overlay.
    const Engine::Vector2 onBelow{540 - 300, 960 + 600};
    TapAt(onBelow);
    ASSERT_EQ(taps, 1) << "nothing covers it yet";
    spotlight->Focus(
        *control, *control, [this] { ++closes; }, false);
    Seconds(1.1);
    TapAt(onBelow);
    EXPECT_EQ(taps, 1) << "the shown overlay swallows it";
    spotlight->Dismiss();
    // One frame only: the overlay is still fading when the tap comes, so this checks the start of
    // the fade and not its end.
    Frame();
    TapAt(onBelow);
    EXPECT_EQ(taps, 2) << "a fading overlay lets it through";
    Seconds(1.1);
    // A second showing, to make sure that letting touches through during the fade was undone.
    spotlight->Focus(
        *control, *control, [this] { ++closes; }, false);
    Seconds(1.1);
    TapAt(onBelow);
    EXPECT_EQ(taps, 2) << "shown again, it swallows again";
}

TEST_F(FocusSpotlightTest, FocusedAgainItKeepsOneBackKeyEntry) {
    spotlight->Focus(
        *control, *control, [this] { ++closes; }, true);
    spotlight->Focus(
        *control, *control, [this] { closes += 10; }, true);
    EXPECT_EQ(BackKeyActions(), 1);
    PressBack();
    // The first action would add 1 and the second adds 10, so 10 shows that only the later one
    // ran; both together would give 11.
    EXPECT_EQ(closes, 10);
    EXPECT_EQ(BackKeyActions(), 0);
}

}  // namespace
