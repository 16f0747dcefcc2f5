/*
 * Checks which focus, pause and quit calls a behaviour hears for given SDL events. Each run builds
 * a new frame loop and UI over the fixture's window, adds a behaviour that writes its calls into a
 * journal, pushes the events and steps the loop. The journal is then compared as a whole, so a
 * missing, extra or misplaced call fails. SDL's event queue belongs to the process and outlives a
 * run, so it has to be emptied before each one.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/UiSystem.h"

// The window's life cycle, pushed into SDL's event queue and read by the UI's poll as the game's
// frame loop reads it, reaches the behaviours as OnApplicationFocus and OnApplicationPause.

namespace {

using Journal = std::vector<std::string>;

class LifeCycleJournal : public Engine::Behaviour {
public:
    // Must be set before the loop can deliver a call, as the overrides use it without a null
    // check. The journal itself has to outlive the object, so the runs declare it ahead of the
    // runtime.
    Journal* journal = nullptr;

protected:
    void OnApplicationFocus(bool focused) override { journal->push_back(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { journal->push_back("Quit"); }
};

// A window event as pushed: of the game's window, or of another one.
struct Pushed {
    Uint8 event;
    bool otherWindow = false;
};

// One expected journal serves both ways of pushing, all in one frame or one a frame, so the calls
// may not depend on how the events fall into frames.
struct Case {
    const char* what;
    std::vector<Pushed> pushed;
    Journal expected;
};

constexpr Uint8 kFocusLost = SDL_WINDOWEVENT_FOCUS_LOST;
constexpr Uint8 kFocusGained = SDL_WINDOWEVENT_FOCUS_GAINED;
constexpr Uint8 kMinimized = SDL_WINDOWEVENT_MINIMIZED;
constexpr Uint8 kHidden = SDL_WINDOWEVENT_HIDDEN;
constexpr Uint8 kRestored = SDL_WINDOWEVENT_RESTORED;
constexpr Uint8 kShown = SDL_WINDOWEVENT_SHOWN;
constexpr Uint8 kMaximized = SDL_WINDOWEVENT_MAXIMIZED;
constexpr Uint8 kExposed = SDL_WINDOWEVENT_EXPOSED;

// In each row that pauses, Focus(false) comes before Pause(true), whichever event came first;
// where both come back, Pause(false) comes before Focus(true). RESTORED resumes only what was
// paused, so after MAXIMIZED it gives no call.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"focus lost", {{kFocusLost}}, {"Focus(false)"}},
        {"focus lost and back", {{kFocusLost}, {kFocusGained}}, {"Focus(false)", "Focus(true)"}},
        {"focus gained twice after one loss",
         {{kFocusLost}, {kFocusGained}, {kFocusGained}},
         {"Focus(false)", "Focus(true)"}},
        {"focus lost twice", {{kFocusLost}, {kFocusLost}}, {"Focus(false)"}},
        {"at the start: shown, focused, exposed", {{kShown}, {kFocusGained}, {kExposed}}, {}},
        {"minimised after the focus went: MINIMIZED and HIDDEN pause once",
         {{kFocusLost}, {kMinimized}, {kHidden}},
         {"Focus(false)", "Pause(true)"}},
        {"minimised before the focus report: the focus goes first",
         {{kHidden}, {kMinimized}, {kFocusLost}},
         {"Focus(false)", "Pause(true)"}},
        {"minimised and restored, the focus last",
         {{kFocusLost}, {kHidden}, {kMinimized}, {kShown}, {kRestored}, {kFocusGained}},
         {"Focus(false)", "Pause(true)", "Pause(false)", "Focus(true)"}},
        {"restored with the focus before SHOWN: the resume goes first",
         {{kMinimized}, {kFocusGained}, {kShown}},
         {"Focus(false)", "Pause(true)", "Pause(false)", "Focus(true)"}},
        {"restored without the focus",
         {{kFocusLost}, {kMinimized}, {kRestored}},
         {"Focus(false)", "Pause(true)", "Pause(false)"}},
        {"maximised and restored while running", {{kMaximized}, {kRestored}}, {}},
        {"another window's changes", {{kFocusLost, true}, {kHidden, true}, {kMinimized, true}}, {}},
        {"another window hidden, then ours loses the focus", {{kHidden, true}, {kFocusLost}}, {"Focus(false)"}},
    };
    return cases;
}

class ApplicationEventsTest : public testing::Test {
protected:
    void Push(const Pushed& p) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = p.event;
        // Any id but our own stands for another window; no second window has to exist for it.
        e.window.windowID = p.otherWindow ? ownId + 1 : ownId;
        // SDL_PushEvent gives 1 only when the event was queued, 0 when a filter dropped it and a
        // negative number on an error. The assertion leaves Push alone, not the run that called
        // it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // A fresh frame loop and UI over the window (the application starts focused and running), the
    // events pushed all before one frame or one a frame; what the behaviour heard.
    Journal Run(const std::vector<Pushed>& pushed, bool oneAFrame) {
        // Pumping first moves what the system still holds into the queue, so that the flush
        // removes it too. Without this, events from the window's creation or an earlier run could
        // add calls to the journal.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Journal journal;
        Engine::Runtime runtime;
        {
            // The inner block ends the UI while the runtime still lives, because the UI takes its
            // hooks out of that runtime when it ends.
            Engine::UiSystem ui{renderer, renderer.Window()};
            ui.Attach(runtime);
            Engine::GameObject::Create("listener")->AddComponent<LifeCycleJournal>()->journal = &journal;
            runtime.Step(Engine::Testing::kFrame);
            for (const Pushed& p : pushed) {
                Push(p);
                if (oneAFrame) runtime.Step(Engine::Testing::kFrame);
            }
            // When all events were pushed at once, the first of these frames is the one that reads
            // them. The further frame would show a call that is wrongly repeated.
            Engine::Testing::StepFrames(runtime, 2);
        }
        return journal;
    }

    Engine::SdlRenderer renderer{{"lifecycle", 540, 960, true}};
    // Read from the renderer's window, so it must stay declared after the renderer: members are
    // initialised in the order of declaration.
    Uint32 ownId = SDL_GetWindowID(renderer.Window());
};

TEST_F(ApplicationEventsTest, WindowEventsBecomeFocusAndPauseCallsInAPhonesOrderOncePerChange) {
    for (const Case& c : Cases()) {
        EXPECT_EQ(Run(c.pushed, false), c.expected) << c.what << ", all in one frame";
        EXPECT_EQ(Run(c.pushed, true), c.expected) << c.what << ", one a frame";
    }
}

// The quit path stays as it was: closing the window and SIGTERM (which SDL turns into a quit
// request) end the loop with OnApplicationQuit and no pause or focus call.
TEST_F(ApplicationEventsTest, ClosingTheWindowOrSigtermQuitsWithoutAPauseOrFocusCall) {
    for (const bool bySignal : {false, true}) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Journal journal;
        Engine::Runtime runtime;
        {
            Engine::UiSystem ui{renderer, renderer.Window()};
            ui.Attach(runtime);
            Engine::GameObject::Create("listener")->AddComponent<LifeCycleJournal>()->journal = &journal;
            runtime.Step(Engine::Testing::kFrame);
            if (bySignal) {
                struct sigaction current {};
                // A null new action only reads the present one. The check guards the raise below:
                // under the default action SIGTERM would end the whole test process.
                ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
                ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL's quit handler is not installed";
                ::raise(SIGTERM);
            } else {
                // SDL follows the closing of the last window with a quit request. A pushed close
                // event does not set that off, so both are pushed by hand.
                Push({SDL_WINDOWEVENT_CLOSE});
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                ASSERT_EQ(SDL_PushEvent(&quit), 1);
            }
            runtime.Step(Engine::Testing::kFrame);
            EXPECT_TRUE(runtime.HasQuit()) << (bySignal ? "SIGTERM" : "closing");
        }
        // Compared while the runtime still lives, so the Quit entry can't come from its
        // destruction.
        EXPECT_EQ(journal, Journal{"Quit"}) << (bySignal ? "SIGTERM" : "closing");
    }
}

}  // namespace
