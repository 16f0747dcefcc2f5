/*
 * Drives the UI widgets from injected pointers, touches and SDL events, and checks what they
 * report, draw and hit. A test builds objects under the fixture's root, injects input, and calls
 * Frame so that the input is processed before the results are read. Two unit systems meet here:
 * boxes and injected pointers use canvas units with y up, while clips and touch deltas are screen
 * pixels at half that scale, with clips measured from the top. A frame lasts 1/60 s, which the
 * fade and scroll speed figures rely on.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Strings = std::vector<std::string>;

// Adds tapping and hit testing in canvas coordinates to the UI fixture, so a test can aim at a box
// with the same numbers it was built with.
class WidgetTest : public UiTest::UiFixture {
protected:
    // Presses and releases at one point with a frame after each, so the widget handles the press
    // before it sees the release. On return the click has been delivered, and callers can check
    // its effect straight away.
    void Tap(Vector2 at, std::int64_t pointer = 0) {
        Input().InjectPointerDown(*canvas, at, pointer);
        Frame();
        Input().InjectPointerUp(*canvas, at, pointer);
        Frame();
    }
    // Lists the objects hit at a canvas point, topmost first: a child comes before the parent it
    // lies on. RaycastAll works in screen coordinates, hence the conversion.
    Strings NamesAt(Vector2 p) {
        Strings names;
        for (const auto& hit : Engine::EventSystem::RaycastAll(canvas->CanvasToScreen(p)))
            names.push_back(hit.gameObject->name);
        return names;
    }
};

// The button covers x 100 to 300 and y 100 to 200, so every tap at (150, 150) lands on it. Two
// listeners are subscribed to show that removing one leaves the other working.
TEST_F(WidgetTest, AButtonTintsByStateClicksOnlyWhenInteractableAndDropsListenersAtRunTime) {
    auto* b = Box("Button", root, 100, 100, 200, 100)->AddComponent<Engine::Button>();
    b->colors.fadeDuration = 0.1f;
    auto* image = b->GetComponent<Engine::Image>();
    int first = 0, second = 0;
    auto one = b->onClick.Subscribe([&] { ++first; });
    auto two = b->onClick.Subscribe([&] { ++second; });
    // Lets the button settle into its normal tint, which is the starting point of the fade
    // measured below.
    Frame();
    EXPECT_EQ(image->Tint(), Color::white());

    Input().InjectPointerDown(*canvas, {150, 150});
    Frame();
    Frame();  // two frames: a third of the 0.1 s fade
    const Color pressed = b->colors.pressedColor;
    // Two frames are 2/60 s, a third of 0.1 s, so the tint has gone a third of the way from white.
    // With a pressed red of 0.7 that would be 1 + (0.7 - 1) / 3 = 0.9.
    EXPECT_NEAR(image->Tint().r, 1.0f + (pressed.r - 1.0f) / 3, 0.005f) << "fading to the pressed tint";
    // Twelve frames after the press 0.2 s have passed, twice the fade time, so the tint must now
    // equal the target exactly.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(image->Tint(), pressed);
    Input().InjectPointerUp(*canvas, {150, 150});
    Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Only the second subscription ends: the next tap raises first to 2 and leaves second at 1.
    two.Unsubscribe();
    Tap({150, 150});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    b->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(first, 2);
    // The change to the disabled tint fades as well, so it needs time to finish before an exact
    // comparison.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(image->Tint(), b->colors.disabledColor);

    // A canvas group above that refuses interaction disables it the same way.
    b->interactable = true;
    // The group sits on root, the button's parent. The button's own flag is true again, so the
    // refusal can only come from the group.
    root->AddComponent<Engine::CanvasGroup>()->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(b->CurrentState(), Engine::Selectable::State::Disabled);
}

// Three toggles stand at x 100, 300 and 500, each 100 wide, and share one group. Every change is
// logged as the index with + or -, so the order of notifications across toggles can be compared as
// one list.
TEST_F(WidgetTest, TogglesOfAGroupKeepOneOnUnlessSwitchingOffIsAllowed) {
    auto* group = root->AddComponent<Engine::ToggleGroup>();
    std::vector<Engine::Toggle*> toggles;
    Strings changes;
    std::vector<Engine::Subscription> subs;
    for (int i = 0; i < 3; ++i) {
        auto* o = Box("T" + std::to_string(i), root, 100.0f + 200 * i, 100, 100, 100);
        auto* check = Box("Check", o, 25, 25, 50, 50)->GetComponent<Engine::Image>();
        // The check mark lies in the middle of the toggle, and without this it would be the
        // topmost hit there.
        check->raycastTarget = false;
        auto* t = o->AddComponent<Engine::Toggle>();
        t->graphic = check;
        t->SetGroup(group);
        // The index is captured by value because i changes with each pass; the shared list is
        // captured by reference so that all three listeners write to it.
        subs.push_back(t->onValueChanged.Subscribe(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    Frame();
    EXPECT_TRUE(toggles[0]->graphic->enabled());
    EXPECT_FALSE(toggles[1]->graphic->enabled());

    Tap({350, 150});  // the second one
    EXPECT_EQ(changes, (Strings{"0+", "0-", "1+"})) << "the old one turns off before the new one tells";
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Engine::Toggle*>{toggles[1]}));
    EXPECT_TRUE(toggles[1]->graphic->enabled());
    EXPECT_FALSE(toggles[0]->graphic->enabled());

    Tap({350, 150});  // clicking the one that is on keeps it on
    EXPECT_TRUE(toggles[1]->IsOn());
    group->allowSwitchOff = true;
    Tap({350, 150});
    EXPECT_FALSE(group->AnyTogglesOn());

    // The last entry is still the "1-" of the tap above; a notification from this call would have
    // put "2+" after it.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.back(), "1-") << "no notification";
    Engine::Destroy(toggles[2]->gameObject());
    // The group's count is read only after a frame has passed since Destroy.
    Frame();
    EXPECT_EQ(group->Toggles().size(), 2u) << "a destroyed toggle leaves its group";
}

// The bar runs from x 100 to 500 and the value from 0 to 10, so one unit of value is 40 canvas
// units. The test goes through setting by code first, then through the pointer.
TEST_F(WidgetTest, ASliderClampsRoundsFillsAndFollowsThePointer) {
    auto* o = Box("Slider", root, 100, 100, 400, 40);
    auto* fill = Box("Fill", o, 0, 0, 0, 0);
    // With no size of its own the fill covers just the span of its anchors, so anchorMax.x is the
    // filled share: 2.5 of 10 gives 0.25.
    fill->rectTransform.sizeDelta = {0, 0};
    auto* s = o->AddComponent<Engine::Slider>();
    s->fillRect = fill;
    s->SetMinValue(0);
    s->SetMaxValue(10);
    std::vector<float> values;
    // Subscribed after the range is set, so the list holds only what the later value changes send.
    auto sub = s->onValueChanged.Subscribe([&](float v) { values.push_back(v); });

    s->SetValue(2.5f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    EXPECT_EQ(fill->rectTransform.anchorMax, (Vector2{0.25f, 1}));
    s->SetValue(99);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    s->SetValueWithoutNotify(7);
    // The 99 was reported as the clamped 10 and the 3.4 as the rounded 3. Listeners get the value
    // as stored, not as asked for, and the silent 7 is absent.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10, 3}));

    // Pressing at 3/4 of the bar, then dragging to its start (and beyond).
    Input().InjectPointerDown(*canvas, {400, 120});
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 8);  // 7.5 rounded
    // The pointer is now 50 units left of the bar; the value stops at the minimum instead of going
    // to -1.25.
    Input().InjectPointerMove(*canvas, {50, 120});
    Frame();
    EXPECT_FLOAT_EQ(s->value(), 0);
    Input().InjectPointerUp(*canvas, {50, 120});
    Frame();
}

// Gives the scroll tests a vertical list whose content is 1200 units taller than its viewport.
// That makes anchoredPosition.y run from 0 with the top showing to 1200 with the bottom showing,
// while the normalized position runs from 1 to 0.
class ScrollTest : public WidgetTest {
protected:
    // A 400x400 viewport at (100,100) with a 400x1600 content anchored at its top.
    void SetUp() override {
        auto* view = Box("View", root, 100, 100, 400, 400);
        view->AddComponent<Engine::RectMask>();
        content = GameObject::Create("Content", view);
        // The anchors span the viewport's width and meet at its top edge. A sizeDelta of (0, 1600)
        // therefore means as wide as the viewport and 1600 high, and with the pivot at the top, y
        // = 0 aligns both top edges.
        content->rectTransform.anchorMin = {0, 1};
        content->rectTransform.anchorMax = {1, 1};
        content->rectTransform.pivot = {0.5f, 1};
        content->rectTransform.sizeDelta = {0, 1600};
        content->AddComponent<Engine::Image>()->color = Color(0.5f, 0.5f, 0.5f);
        scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        Frame();
    }
    // Presses at fromY, moves to toY in equal steps of one frame each, then releases. The step
    // count sets the speed: 200 units in 10 steps is 20 per frame, or 1200 per second. Steps must
    // be at least 1 for the pointer to move before the release.
    void Drag(float fromY, float toY, int steps) {
        Input().InjectPointerDown(*canvas, {300, fromY});
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input().InjectPointerMove(*canvas, {300, fromY + (toY - fromY) * i / steps});
            Frame();
        }
        Input().InjectPointerUp(*canvas, {300, toY});
        Frame();
    }
    // How far the content has been pushed up from its top position; negative once it is pulled
    // below the top edge.
    float Y() const { return content->rectTransform.anchoredPosition.y; }
    GameObject* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndInertiaCarriesItOnUntilItStops) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "the top shows";
    std::vector<float> told;
    auto sub = scroll->onValueChanged.Subscribe([&](Vector2 p) { told.push_back(p.y); });
    Frame();
    EXPECT_TRUE(told.empty()) << "nothing moved yet";
    Drag(150, 350, 10);
    ASSERT_FALSE(told.empty());
    EXPECT_LT(told.back(), 1.0f);  // 200 up in 10 frames; the first 20 go to the drag threshold
    // Kept from the moment of release, so that the distance covered by inertia alone can be told
    // from the drag.
    const float released = Y();
    EXPECT_GT(released, 180.0f);
    EXPECT_GT(scroll->velocity().y, 600.0f) << "about the drag's 1200 per second";
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_GT(Y(), released + 50) << "moving on after the release";
    // The limit of 600 frames, 10 s, keeps the test from hanging if the content never stops; the
    // check after the loop then fails instead.
    for (int i = 0; i < 600 && scroll->velocity().y != 0; ++i) Frame();
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "slowed to a stop";
    EXPECT_LE(Y(), 1200.0f);
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0.0f);
}

// Both halves drag the same way from the top, where there is nothing more to show. Elastic lets
// the content follow part of the way and pulls it back after the release; Clamped must not leave
// the content displaced.
TEST_F(ScrollTest, AnElasticOverDragSpringsBackAndClampedStopsAtTheEdge) {
    Drag(350, 150, 10);  // 200 down from the top: past the edge
    EXPECT_LT(Y(), 0.0f);
    EXPECT_GT(Y(), -200.0f) << "an over-drag shows less than the finger moved";
    // One second for the spring to bring the content back, which also gives the clamped drag its
    // starting position near 0.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Y(), 0.0f, 0.5f);

    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    Drag(350, 150, 10);
    EXPECT_NEAR(Y(), 0.0f, 1e-3);
}

// Positions map as y = (1 - normalized) * 1200, so 0.5 gives 600. Page i of n lies at i / (n - 1):
// page 1 of 4 is 1/3, which is y = 800.
TEST_F(ScrollTest, NormalizedPositionsAndPagesMapToContentPositions) {
    scroll->SetVerticalNormalizedPosition(0.0f);  // the bottom
    EXPECT_FLOAT_EQ(Y(), 1200.0f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 600.0f);
    // Four pages of 400: page 1 is a third of the way from the start (the bottom at 0).
    scroll->ScrollToPage(1, 4, 1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f / 3.0f);
    EXPECT_EQ(scroll->NearestPage(4, 1), 1);
    // This is normalized 100 / 1200, about 0.08, closer to page 0 at 0 than to page 1 at 0.33.
    content->rectTransform.anchoredPosition.y = 1100;  // nearer the bottom page
    EXPECT_EQ(scroll->NearestPage(4, 1), 0);
    EXPECT_FLOAT_EQ(Engine::ScrollRect::NormalizedPositionOfPage(3, 4), 1.0f);
    // A single page has no distance to divide by, and its position is defined as 0.
    EXPECT_FLOAT_EQ(Engine::ScrollRect::NormalizedPositionOfPage(0, 1), 0.0f);
}

// Nests one canvas group in another, then adds a mask, and checks the draw commands and the hit
// list after each change.
TEST_F(WidgetTest, GroupsAndMasksDecideWhatDrawsAndWhatPointersHit) {
    auto* panel = Box("Panel", root, 0, 0, 500, 500);
    auto* group = panel->AddComponent<Engine::CanvasGroup>();
    auto* inner = Box("Inner", panel, 100, 100, 100, 100);
    auto* nested = inner->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.5f;
    nested->alpha = 0.5f;
    Frame();
    // An ASSERT, since the lines below index the commands and must not run if there are fewer. The
    // same holds for the later size and clip checks.
    ASSERT_EQ(renderer.Commands().size(), 2u);
    EXPECT_FLOAT_EQ(renderer.Commands()[0].color.a, 0.5f);
    // Alphas multiply down the hierarchy: 0.5 of the panel times 0.5 of the inner group.
    EXPECT_FLOAT_EQ(renderer.Commands()[1].color.a, 0.25f);
    EXPECT_EQ(NamesAt({150, 150}), (Strings{"Inner", "Panel"}));

    group->blocksRaycasts = false;  // pointers pass through the whole panel
    EXPECT_TRUE(NamesAt({150, 150}).empty());
    // Cut off from the panel's group, the inner group goes by its own blocksRaycasts, so Inner
    // takes hits again while Panel still does not.
    nested->ignoreParentGroups = true;
    EXPECT_EQ(NamesAt({150, 150}), (Strings{"Inner"}));
    group->blocksRaycasts = true;
    nested->ignoreParentGroups = false;

    // A mask clips drawing and hits to its rectangle; what lies wholly outside is not drawn.
    panel->AddComponent<Engine::RectMask>();
    // Inner now spans 450 to 550 on both axes, while the mask ends at 500.
    inner->rectTransform.anchoredPosition = {450, 450};  // half out on both axes
    Box("Outside", panel, 600, 600, 50, 50);
    Frame();
    ASSERT_EQ(renderer.Commands().size(), 2u);
    ASSERT_TRUE(renderer.Commands()[1].clip.has_value());
    // The 500 unit panel is 250 pixels at half scale. It stands at the bottom of a 960 pixel
    // screen and clips count from the top, so its top edge is at 960 - 250 = 710.
    EXPECT_EQ(*renderer.Commands()[1].clip, (Engine::ScreenRect{0, 710, 250, 250}));
    EXPECT_EQ(NamesAt({475, 475}), (Strings{"Inner", "Panel"}));
    EXPECT_TRUE(NamesAt({525, 525}).empty()) << "the part outside the mask takes no pointers";
}

// The overlay is created after the button and covers the canvas, so it is hit first even though it
// is half transparent. Only the group's flag changes between the two taps.
TEST_F(WidgetTest, AnOverlayWhoseGroupBlocksNothingLetsTheClickThrough) {
    auto* button = Box("Button", root, 100, 100, 200, 100)->AddComponent<Engine::Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    auto* overlay = Box("Overlay", root, 0, 0, 1080, 1920);
    overlay->GetComponent<Engine::Image>()->color = Color(0, 0, 0, 0.5f);
    auto* group = overlay->AddComponent<Engine::CanvasGroup>();
    Tap({150, 150});
    EXPECT_EQ(clicks, 0) << "the overlay is on top and takes the tap";
    group->blocksRaycasts = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// The hole is the mask's own rectangle, 80 to 320 across and 80 to 220 up, which surrounds the
// button. The shade is a child of the mask and is kept out of that rectangle both in drawing and
// in hit tests.
TEST_F(WidgetTest, AnInvertedMaskCutsAHoleThatShowsAndPassesWhatIsBelow) {
    auto* button = Box("Button", root, 100, 100, 200, 100)->AddComponent<Engine::Button>();
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });
    auto* hole = GameObject::Create("Hole", root);
    hole->rectTransform.anchorMin = hole->rectTransform.anchorMax = hole->rectTransform.pivot = {0, 0};
    hole->rectTransform.anchoredPosition = {80, 80};
    hole->rectTransform.sizeDelta = {240, 140};
    hole->AddComponent<Engine::RectMask>()->inverted = true;
    auto* shade = GameObject::Create("Shade", hole);  // the whole screen, darkened
    shade->rectTransform.anchorMin = shade->rectTransform.anchorMax = shade->rectTransform.pivot = {0, 0};
    // Positions of a child count from the hole's corner at (80, 80), so -80 brings the shade back
    // to the corner of the screen.
    shade->rectTransform.anchoredPosition = {-80, -80};
    shade->rectTransform.sizeDelta = {1080, 1920};
    shade->AddComponent<Engine::Image>()->color = Color(0, 0, 0, 0.7f);
    Frame();
    const auto& c = renderer.Commands();
    ASSERT_EQ(c.size(), 5u) << "the button, then the shade once beside each side of the hole";
    std::vector<Engine::ScreenRect> clips;
    // Command 0 is the button; the four after it are the shade's pieces.
    for (std::size_t i = 1; i < c.size(); ++i) clips.push_back(*c[i].clip);
    // In pixels the hole spans x 40 to 160 and, from the top, y 850 to 920. The pieces are left,
    // right, below and above: the side strips take the full height, and the other two only the
    // hole's width of 120, so none overlap and no pixel is darkened twice.
    EXPECT_EQ(clips, (std::vector<Engine::ScreenRect>{
                         {0, 0, 40, 960}, {160, 0, 380, 960}, {40, 920, 120, 40}, {40, 0, 120, 850}}));

    EXPECT_EQ(NamesAt({150, 150}), (Strings{"Button"})) << "through the hole";
    EXPECT_EQ(NamesAt({500, 500}), (Strings{"Shade"}));
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// Four cells of 100 units lie side by side from x = 0, and one pointer moves across them while
// held.
TEST_F(WidgetTest, ADragAcrossCellsEntersThemInOrderWhileTheFirstKeepsThePress) {
    for (int i = 0; i < 4; ++i)
        Box("Cell" + std::to_string(i), root, 100.0f * i, 0, 100, 100)->AddComponent<UiTest::Recorder>(log);
    Input().InjectPointerDown(*canvas, {50, 50});
    Frame();
    // 150 and 160 are both in Cell1, so the second move must add nothing to the log.
    for (float x : {150.0f, 160.0f, 250.0f, 350.0f}) {
        Input().InjectPointerMove(*canvas, {x, 50});
        Frame();
    }
    Input().InjectPointerUp(*canvas, {350, 50});
    Frame();
    // The release goes to Cell0, where the press began, although the pointer is over Cell3. No
    // click follows, and Cell3 gets its exit once the finger is gone.
    EXPECT_EQ(log, (Strings{"Cell0:enter", "Cell0:down", "Cell0:exit", "Cell1:enter", "Cell1:exit", "Cell2:enter",
                            "Cell2:exit", "Cell3:enter", "Cell0:up", "Cell3:exit"}));
}

// The desktop's mouse, read from SDL events as the game's window delivers them: held, it is a
// finger with its phase and movement; hovering is no touch; the wheel turns into a zoom amount.
TEST_F(WidgetTest, TheHeldMouseIsAFingerAndTheWheelIsAZoomAmount) {
    auto* cell = Box("Cell", root, 0, 0, 500, 500);
    cell->AddComponent<UiTest::Recorder>(log);
    // Sends a motion event or a left button event. SDL keeps their coordinates in different
    // members of the event union, so the type decides which are filled.
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Input().HandleSdlEvent(e);
    };
    auto wheel = [&](float y, bool flipped) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        Input().HandleSdlEvent(e);
    };
    // SDL counts y from the top, so bottom - 40 is 40 pixels above the lower edge. That is inside
    // the cell, which is 250 pixels high.
    const float bottom = static_cast<float>(Engine::Canvas::ScreenSize().y);
    mouse(SDL_MOUSEMOTION, 40, static_cast<int>(bottom - 40));
    Frame();
    EXPECT_EQ(Input().TouchCount(), 0) << "hovering is no touch";
    mouse(SDL_MOUSEBUTTONDOWN, 40, static_cast<int>(bottom - 40));
    Frame();
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).fingerId, Engine::InputSystem::kMousePointerId);
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Began);
    mouse(SDL_MOUSEMOTION, 60, static_cast<int>(bottom - 40));
    mouse(SDL_MOUSEMOTION, 70, static_cast<int>(bottom - 45));
    Frame();
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Moved);
    // The touch delta stays in SDL's direction: x goes from 40 to 70, and y falls by 5 because the
    // mouse moved up.
    EXPECT_EQ(Input().GetTouch(0).deltaPosition, (Vector2{30, -5})) << "both moves of the frame";
    Frame();
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Stationary);
    EXPECT_EQ(Input().GetTouch(0).deltaPosition, Vector2::zero());
    mouse(SDL_MOUSEBUTTONUP, 70, static_cast<int>(bottom - 45));
    Frame();
    // The release is visible as a touch for one frame, in phase Ended, and only then does the
    // count fall to 0.
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input().TouchCount(), 0);
    // The mouse stays over what it hovers after its release, and the press was a click.
    EXPECT_EQ(log, (Strings{"Cell:enter", "Cell:down", "Cell:up", "Cell:click"}));

    EXPECT_EQ(Input().WheelDelta(), 0.0f);
    wheel(1.0f, false);
    wheel(0.5f, false);
    Frame();
    EXPECT_FLOAT_EQ(Input().WheelDelta(), 1.5f) << "the turns of one frame add up";
    Frame();
    EXPECT_EQ(Input().WheelDelta(), 0.0f) << "one frame's only";
    wheel(1.0f, true);
    Input().InjectWheel(-0.25f);
    Frame();
    EXPECT_FLOAT_EQ(Input().WheelDelta(), -1.25f) << "a flipped wheel turns the other way; injected turns add";

    // The middle button held moves views: its drag is read apart and is no touch and no UI pointer.
    auto middle = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_MIDDLE;
        e.button.x = x;
        e.button.y = y;
        Input().HandleSdlEvent(e);
    };
    log.clear();
    middle(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouse(SDL_MOUSEMOTION, 130, 90);
    mouse(SDL_MOUSEMOTION, 150, 80);
    Frame();
    // Counted from where the button went down: (100, 100) to (150, 80), in SDL's y-down pixels.
    EXPECT_EQ(Input().MiddleDragDelta(), (Vector2{50, -20})) << "the moves of one frame add up";
    EXPECT_EQ(Input().TouchCount(), 0);
    EXPECT_TRUE(Input().HasMousePosition());
    EXPECT_EQ(Input().MousePosition(), (Vector2{150, 80}));
    middle(SDL_MOUSEBUTTONUP, 150, 80);
    mouse(SDL_MOUSEMOTION, 170, 80);
    Frame();
    EXPECT_EQ(Input().MiddleDragDelta(), Vector2::zero()) << "released, the mouse only hovers";
    // Hover may still log enters and exits while the mouse travels, so the test counts presses
    // instead of expecting an empty log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cell:down"), 0) << "no press reached the UI";
}

// Each pointer id has its own touch, phase and pressed object. Finger 0 rests on Left while finger
// 1 moves within Right, and neither affects the other's state.
TEST_F(WidgetTest, TwoFingersAreTrackedApartAsTouchesAndPointers) {
    auto* left = Box("Left", root, 0, 0, 500, 500);
    auto* right = Box("Right", root, 500, 0, 500, 500);
    left->AddComponent<UiTest::Recorder>(log);
    right->AddComponent<UiTest::Recorder>(log);
    Input().InjectPointerDown(*canvas, {100, 100}, 0);
    Input().InjectPointerDown(*canvas, {600, 100}, 1);
    Frame();
    ASSERT_EQ(Input().TouchCount(), 2);
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Began);
    Input().InjectPointerMove(*canvas, {700, 100}, 1);
    Frame();
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Stationary);
    EXPECT_EQ(Input().GetTouch(1).phase, Engine::TouchPhase::Moved);
    EXPECT_EQ(Input().GetTouch(1).deltaPosition, (Vector2{50, 0})) << "100 canvas units at half scale";
    Input().InjectPointerUp(*canvas, {700, 100}, 1);
    Input().InjectPointerUp(*canvas, {100, 100}, 0);
    Frame();
    EXPECT_EQ(Input().GetTouch(0).phase, Engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input().TouchCount(), 0);
    // Right comes first at the end because its finger was lifted first. Both get an exit after the
    // click, as a lifted finger hovers over nothing, unlike the mouse.
    EXPECT_EQ(log, (Strings{"Left:enter", "Left:down", "Right:enter", "Right:down", "Right:up", "Right:click",
                            "Right:exit", "Left:up", "Left:click", "Left:exit"}));
}

}  // namespace
