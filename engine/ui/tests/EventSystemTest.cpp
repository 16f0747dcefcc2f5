#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::Vector2;
using Strings = std::vector<std::string>;
using UiTest::DragRecorder;
using UiTest::Recorder;

class EventSystemTest : public UiTest::UiFixture {
protected:
    // Press and release fall into separate frames, so the pressed state has to last from one to
    // the next. Points are in canvas units; the default pointer 0 is a finger, the mouse being -1.
    void Tap(Vector2 down, Vector2 up, std::int64_t pointer = 0) {
        Input().InjectPointerDown(*canvas, down, pointer);
        Frame();
        Input().InjectPointerUp(*canvas, up, pointer);
        Frame();
    }
};

TEST_F(EventSystemTest, RaycastFindsTheTopMostTargetFirst) {
    auto* back = Box("Back", root, 100, 100, 400, 400);
    auto* front = Box("Front", root, 200, 200, 400, 400);  // later sibling: drawn over Back
    auto* child = Box("Child", back, 0, 0, 50, 50);        // drawn after Back, before Front
    auto* glass = Box("Glass", root, 0, 0, 1080, 1920);    // on top of all, but lets pointers through
    glass->GetComponent<Engine::Image>()->raycastTarget = false;
    auto* hidden = Box("Hidden", root, 0, 0, 1080, 1920);
    hidden->SetActive(false);

    // A second canvas created later but sorted below the first one.
    auto* lowRoot = Engine::GameObject::Create("LowCanvas");
    // The sorting order outranks the order of creation, so this canvas lies below the first though
    // it was made later.
    lowRoot->AddComponent<Engine::Canvas>()->sortingOrder = -1;
    auto* under = Box("Under", lowRoot, 0, 0, 1080, 1920);

    // Lists the names from the front to the back. The raycast takes screen pixels, hence the
    // conversion from canvas units.
    auto namesAt = [&](Vector2 canvasPoint) {
        Strings names;
        for (const auto& hit : Engine::EventSystem::RaycastAll(canvas->CanvasToScreen(canvasPoint)))
            names.push_back(hit.gameObject->name);
        return names;
    };
    // Front covers 200 to 600 and Back 100 to 500 on both axes, so (250, 250) is in both. Child
    // covers only 100 to 150, being placed from Back's corner. Glass and Hidden lie over all these
    // points and must be in none of the lists.
    EXPECT_EQ(namesAt({250, 250}), (Strings{"Front", "Back", "Under"}));
    EXPECT_EQ(namesAt({120, 120}), (Strings{"Child", "Back", "Under"}));
    // Past Back's edge at 500 but still within Front's at 600.
    EXPECT_EQ(namesAt({550, 550}), (Strings{"Front", "Under"}));
    EXPECT_EQ(namesAt({1000, 1800}), (Strings{"Under"}));
    (void)front;
    (void)child;
    (void)under;
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    auto* button = Box("Button", root, 100, 100, 200, 100)->AddComponent<Engine::Button>();
    auto* label = Box("Label", button->gameObject(), 10, 10, 50, 50);  // a hit on a child counts
    (void)label;
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });

    struct Case {
        const char* name;
        Vector2 down, up;
        bool interactable;
        int clicks;
    };
    // The child covers 110 to 160 on both axes, so (115, 115) hits it first and the click has to
    // climb to the button. In the two rows that miss on one side, press and release have different
    // targets, which makes no click.
    const std::vector<Case> cases = {
        {"tap on the button", {150, 150}, {160, 160}, true, 1},
        {"tap on its child", {115, 115}, {120, 120}, true, 1},
        {"released outside", {150, 150}, {600, 600}, true, 0},
        {"pressed outside, released on it", {600, 600}, {150, 150}, true, 0},
        {"not interactable", {150, 150}, {150, 150}, false, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        button->interactable = c.interactable;
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }

    // Disabled, or the subscription gone: nothing.
    button->interactable = true;
    // The last row left the button not interactable. That is undone first, so only the disabled
    // component can hold the click back; likewise the button is enabled again before the
    // subscription is dropped.
    button->SetEnabled(false);
    clicks = 0;
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    sub.Unsubscribe();
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, DownUpAndClickReachTheNearestHandlerAbove) {
    auto* panel = Box("Panel", root, 0, 0, 1000, 1000);
    panel->AddComponent<Recorder>(log);
    auto* icon = Box("Icon", panel, 100, 100, 100, 100);  // no handler of its own
    (void)icon;
    Tap({150, 150}, {150, 150});
    // The pointer is over Icon, which handles nothing, so each call goes up to Panel. The exit
    // closes the list because a lifted finger is no longer over anything.
    EXPECT_EQ(log, (Strings{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheMouseThroughTheHierarchy) {
    auto* a = Box("A", root, 0, 0, 500, 500);
    a->AddComponent<Recorder>(log);
    auto* inner = Box("Inner", a, 100, 100, 100, 100);
    inner->AddComponent<Recorder>(log);
    Box("B", root, 600, 0, 400, 500)->AddComponent<Recorder>(log);

    struct Step {
        Vector2 to;
        Strings events;
    };
    // A ends at x 500 and B starts at 600. The step from (50, 50) to (700, 100) goes from one to
    // the other in a single move, and the old target's exit must come before the new one's enter.
    const std::vector<Step> steps = {
        {{50, 50}, {"A:enter"}},       {{60, 60}, {}},  // still over A
        {{150, 150}, {"Inner:enter"}},                  // into a child: the parent stays entered
        {{50, 50}, {"Inner:exit"}},    {{700, 100}, {"A:exit", "B:enter"}},
        {{700, 1500}, {"B:exit"}},  // over nothing
    };
    for (const auto& s : steps) {
        log.clear();
        // The mouse hovers without a press, so these moves alone bring enter and exit.
        Input().InjectPointerMove(*canvas, s.to, Engine::InputSystem::kMousePointerId);
        Frame();
        EXPECT_EQ(log, s.events) << "to " << s.to.x << "," << s.to.y;
    }
}

TEST_F(EventSystemTest, APressedFingerEntersOtherTargetsAndReleasesToThePressedOne) {
    // Cells in a row: a finger goes down on the first and slides across.
    for (int i = 0; i < 3; ++i)
        Box("Cell" + std::to_string(i), root, 100.0f + i * 100, 100, 100, 100)->AddComponent<Recorder>(log);
    // The four samples are handled in one frame, in the order injected, and not merged: the finger
    // passes x 150, 250 and 350, one point in each cell, and Cell1 still gets its enter and exit.
    Input().InjectPointerDown(*canvas, {150, 150});
    Input().InjectPointerMove(*canvas, {250, 150});
    Input().InjectPointerMove(*canvas, {350, 150});
    Input().InjectPointerUp(*canvas, {350, 150});
    Frame();
    // The release goes to Cell0, which took the press, though the finger is over Cell2 by then.
    // There is no click, as press and release have different targets.
    EXPECT_EQ(log, (Strings{"Cell0:enter", "Cell0:down", "Cell0:exit", "Cell1:enter", "Cell1:exit", "Cell2:enter",
                            "Cell0:up", "Cell2:exit"}));
    EXPECT_FALSE(ui.Events().IsPressed(0));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsOnRelease) {
    auto* handle = Box("Handle", root, 0, 0, 1080, 1920)->AddComponent<DragRecorder>(log);
    // Screen pixels: the threshold is 10 px, which is 20 canvas units on this half-size screen.
    Input().InjectPointerDown(Vector2{100, 100});
    Input().InjectPointerMove(Vector2{105, 100});  // too little
    Frame();
    EXPECT_EQ(log, (Strings{"Handle:enter", "Handle:down"}));
    log.clear();
    // 20 px from the press, past the threshold, so this one move brings both begin-drag and the
    // first drag. The next move brings the second.
    Input().InjectPointerMove(Vector2{120, 100});
    Input().InjectPointerMove(Vector2{130, 110});
    Input().InjectPointerUp(Vector2{130, 110});
    Frame();
    EXPECT_EQ(log, (Strings{"Handle:begin-drag", "Handle:drag", "Handle:drag", "Handle:up", "Handle:click",
                            "Handle:end-drag", "Handle:exit"}));
    // The moves add up to (15, 0) + (10, 10) = (25, 10). The first 5 px, moved before the drag
    // began, are not made up for.
    EXPECT_EQ(handle->moved, (Vector2{25, 10}));  // the moves from the one that began the drag on
}

// An image that counts the layout passes that reach it.
class LaidOutCounter : public Engine::Image {
public:
    void OnLayout(const Engine::Rect& rect, Vector2 scale, float pixelsPerUnit) override {
        ++passes;
        Engine::Image::OnLayout(rect, scale, pixelsPerUnit);
    }
    int passes = 0;
};

// Opens a sheet over itself when pressed, as a button opening a popup does.
class Opener : public UiTest::Recorder {
public:
    Opener(Strings& log, Engine::GameObject* sheet) : Recorder(log), sheet_(sheet) {}
    void OnPointerDown(Engine::PointerEventData& e) override {
        Recorder::OnPointerDown(e);
        sheet_->SetActive(true);
    }

private:
    Engine::GameObject* sheet_;
};

TEST_F(EventSystemTest, AFramesMovesAreHitAgainstOneLayoutAndWhatFollowsAPressAgainstANewOne) {
    auto* handle = Box("Handle", root, 0, 0, 1080, 1920);
    handle->AddComponent<DragRecorder>(log);
    auto* counter = Engine::GameObject::Create("Counter", root)->AddComponent<LaidOutCounter>();
    counter->raycastTarget = false;
    // However many moves a frame brings, the screen is laid out for the press, for the moves
    // after it, and for drawing.
    for (int moves : {1, 6, 24}) {
        SCOPED_TRACE(moves);
        counter->passes = 0;
        Input().InjectPointerDown(Vector2{100, 100});
        for (int i = 1; i <= moves; ++i) Input().InjectPointerMove(Vector2{100.0f + 4.0f * i, 100});
        Input().InjectPointerUp(Vector2{100.0f + 4.0f * moves, 100});
        Frame();
        EXPECT_EQ(counter->passes, 3);
    }

    // A press that opens a sheet: the next press of the same frame lands on the sheet.
    log.clear();
    auto* sheet = Box("Sheet", root, 0, 0, 1080, 1920);
    sheet->AddComponent<UiTest::Recorder>(log);
    sheet->SetActive(false);
    auto* open = Box("Open", root, 100, 100, 300, 300);
    open->AddComponent<Opener>(log, sheet);
    sheet->SetAsLastSibling();  // over the button
    Input().InjectPointerDown(*canvas, {200, 200});
    Input().InjectPointerUp(*canvas, {200, 200});
    Input().InjectPointerDown(*canvas, {200, 200});
    Frame();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Sheet:down");
}

// A frame's first sample, a move, points at what the screen shows: the layout drawn last frame,
// laid out again only when it no longer stands (an object freed since, a new screen size).
TEST_F(EventSystemTest, AFramesFirstSampleIsHitAgainstTheScreenAsDrawnWhileThatLayoutStands) {
    auto* under = Box("Under", root, 0, 0, 1080, 1920);
    under->AddComponent<UiTest::Recorder>(log);
    auto* counter = Engine::GameObject::Create("Counter", root)->AddComponent<LaidOutCounter>();
    counter->raycastTarget = false;
    Frame();
    Engine::GameObject* over = nullptr;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool drawnAfter;  // a frame runs between the change and the moves
        int passes;       // layout passes in the frame of the moves
        const char* hit;  // what the moves enter and the press after them lands on
    };
    const Case cases[] = {
        {"nothing", [] {}, true, 1, "Under"},
        {"a box added over it",
         [&] {
             over = Box("Over", root, 0, 0, 1080, 1920);
             over->AddComponent<UiTest::Recorder>(log);
         },
         true, 1, "Over"},
        {"the box over it destroyed and freed", [&] { Engine::Destroy(over); }, true, 2, "Under"},
        {"a new screen size", [&] { renderer.SetSize(600, 1000); }, false, 2, "Under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        if (c.drawnAfter) Frame();
        log.clear();
        counter->passes = 0;
        Input().InjectPointerMove(Vector2{300, 400});
        Input().InjectPointerMove(Vector2{310, 400});
        Frame();
        EXPECT_EQ(counter->passes, c.passes);
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(c.hit) + ":enter"), log.end());
        log.clear();
        Input().InjectPointerDown(Vector2{310, 400});
        Input().InjectPointerUp(Vector2{310, 400});
        Frame();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::string(c.hit) + ":down");
        Input().InjectPointerMove(Vector2{5000, 5000});  // off the screen: the next case enters again
        Frame();
    }

    // A box that appears between two frames is not on the screen yet: the move of the next frame
    // enters what is drawn, the press right after it lands on the box.
    log.clear();
    auto* late = Box("Late", root, 0, 0, 1080, 1920);
    late->AddComponent<UiTest::Recorder>(log);
    Input().InjectPointerMove(Vector2{300, 400});
    Input().InjectPointerDown(Vector2{300, 400});
    Frame();
    EXPECT_EQ(log, (Strings{"Under:enter", "Under:exit", "Late:enter", "Late:down"}));
}

// The button has no drag handler, so the drag goes to the list above it. The 100 canvas units are
// 50 px here, well past the threshold. The button then gets its up early, before begin-drag, and
// no click follows.
TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheChildsClick) {
    // A button on a draggable list: sliding the list must not press the button.
    auto* list = Box("List", root, 0, 0, 1080, 1920);
    list->AddComponent<DragRecorder>(log);
    auto* button = Box("Button", list, 100, 100, 300, 300);
    button->AddComponent<Recorder>(log);
    Input().InjectPointerDown(*canvas, {200, 200});
    Input().InjectPointerMove(*canvas, {200, 300});
    Input().InjectPointerUp(*canvas, {200, 300});
    Frame();
    EXPECT_EQ(log, (Strings{"Button:enter", "List:enter", "Button:down", "Button:up", "List:begin-drag", "List:drag",
                            "List:end-drag", "Button:exit", "List:exit"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Engine::Behaviour, Engine::IPointerDownHandler {
        void OnPointerDown(Engine::PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    auto* box = Box("Box", root, 0, 0, 500, 500);
    // The thrower shares the box with the recorder and is added first, so the log shows that its
    // exception keeps neither the recorder's down nor the later calls from arriving.
    box->AddComponent<Thrower>();
    box->AddComponent<Recorder>(log);
    std::vector<std::string> errors;
    {
        Engine::Testing::LogCapture capture;
        Tap({100, 100}, {100, 100});
        // The texts are copied out while the capture is alive, for use after its block.
        errors = capture.Texts(Engine::LogType::Exception);
    }
    // Must stop the test on a mismatch, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(log, (Strings{"Box:enter", "Box:down", "Box:up", "Box:click", "Box:exit"}));
}

TEST_F(EventSystemTest, BackKeyCountsForOneFrame) {
    Frame();
    EXPECT_FALSE(Input().BackKeyPressedThisFrame());
    // The key press waits like a pointer sample: it counts from the next frame's start until the
    // one after.
    Input().InjectBackKey();
    Frame();
    EXPECT_TRUE(Input().BackKeyPressedThisFrame());
    Frame();
    EXPECT_FALSE(Input().BackKeyPressedThisFrame());
}

TEST(InputSystemTest, SdlMouseAndTouchBecomePointerSamplesAndEscapeTheBackKey) {
    Engine::InputSystem input;
    input.SetWindowMetrics(270, 480, 540, 960);  // a high-density window: two pixels per unit

    SDL_Event e{};
    // The event is reset before each use, as SDL_Event is a union and fields of the last kind
    // would otherwise show through.
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which = 0) {
        e = {};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        input.HandleSdlEvent(e);
    };
    auto finger = [&](Uint32 type, float x, float y, SDL_FingerID id) {
        e = {};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.fingerId = id;
        input.HandleSdlEvent(e);
    };
    auto key = [&](SDL_Keycode sym, int repeat) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = static_cast<Uint8>(repeat);
        input.HandleSdlEvent(e);
    };

    mouse(SDL_MOUSEMOTION, 10, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);  // made from a touch: the finger speaks
    mouse(SDL_MOUSEBUTTONUP, 12, 22);
    mouse(SDL_MOUSEBUTTONUP, 12, 22);  // no second release without a press
    finger(SDL_FINGERDOWN, 0.5f, 0.25f, 0);
    finger(SDL_FINGERMOTION, 0.5f, 0.5f, 0);
    finger(SDL_FINGERUP, 0.5f, 0.5f, 0);
    key(SDLK_a, 0);
    key(SDLK_ESCAPE, 1);  // held down: not a new press
    EXPECT_TRUE(input.PointerSamples().empty()) << "nothing counts before the frame starts";
    input.BeginFrame();
    EXPECT_FALSE(input.BackKeyPressedThisFrame());

    using A = Engine::PointerAction;
    struct Expected {
        std::int64_t id;
        A action;
        Vector2 at;
    };
    // Mouse positions come in window units and are doubled: (10, 20) becomes (20, 40). Finger
    // positions are fractions of the window: (0.5, 0.25) of 540 x 960 is (270, 240). The mouse
    // made from a touch and the second release leave no sample.
    const std::vector<Expected> expected = {
        {-1, A::Move, {20, 40}},  {-1, A::Down, {20, 40}},  {-1, A::Up, {24, 44}},
        {0, A::Down, {270, 240}}, {0, A::Move, {270, 480}}, {0, A::Up, {270, 480}},
    };
    const auto& samples = input.PointerSamples();
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(samples[i].pointerId, expected[i].id) << i;
        EXPECT_EQ(samples[i].action, expected[i].action) << i;
        EXPECT_EQ(samples[i].screenPosition, expected[i].at) << i;
    }

    key(SDLK_ESCAPE, 0);
    // A new frame also drops the samples of the one before, as the empty list below shows.
    input.BeginFrame();
    EXPECT_TRUE(input.BackKeyPressedThisFrame());
    EXPECT_TRUE(input.PointerSamples().empty());

    e = {};
    e.type = SDL_QUIT;
    input.HandleSdlEvent(e);
    // Unlike the samples and the back key, the quit request can be seen without another
    // BeginFrame.
    EXPECT_TRUE(input.QuitRequested());
}

// The capture hook takes whole strokes: the answer at the press holds up to the release, so neither
// side ever sees half a stroke. Each sample is its own frame; the hook claims x < 100.
TEST(InputSystemTest, ThePointerCaptureTakesWholeStrokesDecidedAtThePress) {
    using Engine::PointerAction;
    constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;
    struct Step {
        PointerAction action;
        float x;
        std::int64_t id = kMouse;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::size_t> delivered;  // indices of the steps the UI receives
    };
    // Only a press binds what follows. Hovering moves are judged one by one, so x 50 is taken and
    // 300 gets through; a release with no press is delivered even at x 50. In the last row finger
    // 1 was taken at 50 and stays so at 300, while finger 2 keeps reaching the UI at 50.
    const std::vector<Case> cases = {
        {"press on the overlay, released on the UI",
         {{PointerAction::Down, 50}, {PointerAction::Move, 300}, {PointerAction::Up, 300}},
         {}},
        {"press on the UI, dragged onto the overlay",
         {{PointerAction::Down, 300}, {PointerAction::Move, 50}, {PointerAction::Up, 50}},
         {0, 1, 2}},
        {"hovering moves", {{PointerAction::Move, 50}, {PointerAction::Move, 300}}, {1}},
        {"a release with no press", {{PointerAction::Up, 50}}, {0}},
        {"the next press decides again",
         {{PointerAction::Down, 50}, {PointerAction::Up, 50}, {PointerAction::Down, 300}, {PointerAction::Up, 300}},
         {2, 3}},
        {"fingers each keep their own stroke",
         {{PointerAction::Down, 50, 1},
          {PointerAction::Down, 300, 2},
          {PointerAction::Move, 300, 1},
          {PointerAction::Move, 50, 2},
          {PointerAction::Up, 300, 1},
          {PointerAction::Up, 50, 2}},
         {1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::InputSystem input;
        input.SetPointerCapture([](const Engine::PointerSample& s) { return s.screenPosition.x < 100; });
        std::vector<std::size_t> delivered;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& st = c.steps[i];
            const Vector2 at{st.x, 400};
            if (st.action == PointerAction::Down)
                input.InjectPointerDown(at, st.id);
            else if (st.action == PointerAction::Move)
                input.InjectPointerMove(at, st.id);
            else
                input.InjectPointerUp(at, st.id);
            // With a frame for each step, the answer given at the press has to survive from frame
            // to frame, and a delivered sample can be matched to its step's index.
            input.BeginFrame();
            ASSERT_LE(input.PointerSamples().size(), 1u);
            if (!input.PointerSamples().empty()) delivered.push_back(i);
            // A captured finger (or mouse stroke) is no touch of the UI's either.
            for (const Engine::Touch& t : input.Touches()) EXPECT_NE(t.fingerId, 1) << "finger 1 was captured";
        }
        EXPECT_EQ(delivered, c.delivered);
    }

    // Without a hook (or once it is removed) everything reaches the UI.
    Engine::InputSystem input;
    // This hook would take everything, so both samples arriving proves that null removed it.
    input.SetPointerCapture([](const Engine::PointerSample&) { return true; });
    input.SetPointerCapture(nullptr);
    input.InjectPointerDown(Vector2{50, 400});
    input.InjectPointerUp(Vector2{50, 400});
    input.BeginFrame();
    EXPECT_EQ(input.PointerSamples().size(), 2u);
}

}  // namespace

namespace {

TEST(SdlTouchTest, APushedFingerTapClicksAButtonThroughTheWindowsEventQueue) {
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"touch", 540, 960, true}};
    // Declared after the runtime and the renderer, so it is destroyed before them, while both can
    // still be used.
    Engine::UiSystem ui{renderer, renderer.Window()};
    ui.Attach(runtime);
    auto* root = Engine::GameObject::Create("Canvas");
    root->AddComponent<Engine::Canvas>();
    auto* box = Engine::GameObject::Create("Button", root);
    // Anchor y counts up from the bottom, so 1 is the top edge, and the box hangs from it at full
    // width. Its height is 480 of the canvas's 1920 units. A finger's y counts down from the top,
    // so the button takes y from 0 to 0.25.
    box->rectTransform.anchorMin = {0, 1};
    box->rectTransform.anchorMax = {1, 1};
    box->rectTransform.pivot = {0.5f, 1};
    box->rectTransform.sizeDelta = {0, 480};  // the top quarter of the screen
    box->AddComponent<Engine::Image>();
    int clicks = 0;
    auto sub = box->AddComponent<Engine::Button>()->onClick.Subscribe([&] { ++clicks; });

    auto push = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    push(SDL_FINGERDOWN, 0.5f, 0.9f);  // bottom of the screen: misses
    push(SDL_FINGERUP, 0.5f, 0.9f);
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 0);
    push(SDL_FINGERDOWN, 0.5f, 0.1f);
    // The finger lifts about 19 px lower (0.02 * 960), still on the button, so it counts as a
    // click. Press and release are read in the same frame.
    push(SDL_FINGERUP, 0.5f, 0.12f);
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runtime.Step(1.0 / 60.0);
    EXPECT_TRUE(runtime.HasQuit()) << "closing the window ends the loop";
}

}  // namespace
