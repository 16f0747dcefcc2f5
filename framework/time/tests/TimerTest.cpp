#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/time/KVTimer.h"
#include "framework/util/KVStateMachine.h"

namespace {

using KVKit::KVTimer;

class TimerTest : public FrameFixture {
protected:
    // Frame numbers (counted from the first frame after the call) at which `fired` was called.
    std::vector<int> firedAt;
    int startFrame = 0;
    // Call it before the first callback can fire; a second call moves the origin for recordings
    // still to come.
    void Mark() { startFrame = Engine::Time::frameCount; }
    std::function<void()> Recorder() {
        // Holds the fixture by pointer and reads startFrame when it fires, not when the recorder
        // is made.
        return [this] { firedAt.push_back(Engine::Time::frameCount - startFrame); };
    }
};

// Runs an action in Update of the frame it is armed for.
class InFrame : public Engine::Behaviour {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // The action is moved out before it is called, so it runs in one Update and a new one can
        // be armed later.
        if (auto a = std::move(action)) a();
    }
};

TEST_F(TimerTest, StopwatchesFireOnUnscaledTimeAndSkipPausedTime) {
    struct Case {
        const char* name;
        float period;
        int repetitions;
        float timeScale;
        int pauseAfterFrame;  // -1: never
        int resumeAfterFrame;
        // Frames of 0.5 s. The count is tested at the end of the frame after each subtraction, so
        // the first period ends one frame after its time and later ones every time / 0.5 frames.
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"2 s three times at time scale 0.5", 2.0f, 3, 0.5f, -1, -1, {5, 9, 13}},
        {"0 repetitions never fire", 1.0f, 0, 1.0f, -1, -1, {}},
        {"0 s once fires at the end of the first frame", 0.0f, 1, 1.0f, -1, -1, {1}},
        // Unpaused it fires at frame 11; the 20 paused frames move it to 31, no frame counted twice.
        {"5 s paused for 10 s after 2 s", 5.0f, 1, 1.0f, 4, 24, {31}},
        {"1 s paused and resumed between frames loses nothing", 1.0f, 2, 1.0f, 1, 1, {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        firedAt.clear();
        Engine::Time::timeScale = c.timeScale;
        Mark();
        auto watch = KVTimer::RunWithDelay(c.period, Recorder(), c.repetitions);
        for (int frame = 1; frame <= 40; ++frame) {
            Frame(0.5);
            if (frame == c.pauseAfterFrame) watch->Pause();
            if (frame == c.resumeAfterFrame) watch->Resume();
        }
        EXPECT_EQ(firedAt, c.expected);
        EXPECT_FALSE(watch->IsActive());
    }
}

TEST_F(TimerTest, RunAsyncCallsOnceAtTheEndOfTheCurrentFrame) {
    int calls = 0;
    auto* host = Engine::GameObject::Create("host")->AddComponent<InFrame>();
    // Called from Update, so the end of this same frame is still ahead when RunAsync starts its
    // stopwatch.
    host->action = [&] {
        KVTimer::RunAsync([&] { ++calls; });
        EXPECT_EQ(calls, 0) << "not synchronously";
    };
    Frame();
    EXPECT_EQ(calls, 1) << "in the same frame";
    Frames(3, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, TheLastRepetitionRunsWhileStillActive) {
    // Declared ahead of the callback that reads it by reference. The first call comes frames
    // later, when the handle has long been assigned.
    std::shared_ptr<KVKit::KVStopWatch> watch;
    std::vector<bool> activeInCallback;
    watch = KVTimer::RunWithDelay(
        1.0f, [&] { activeInCallback.push_back(watch->IsActive()); }, 2);
    // With a period of 1 s the calls fall in frames 3 and 5, so the fifth frame holds the last
    // one.
    Frames(5, 0.5);
    EXPECT_EQ(activeInCallback, (std::vector<bool>{true, true}));
    EXPECT_FALSE(watch->IsActive());
    watch.reset();  // the callback captured the handle by reference only
}

TEST_F(TimerTest, ResetRestartsARunningStopwatchAndIgnoresAnIdleOne) {
    Mark();
    auto watch = KVTimer::RunWithDelay(2.0f, Recorder(), 2);
    Frames(3, 0.5);
    watch->Reset();
    EXPECT_EQ(watch->CurrentRepetition(), 0);
    EXPECT_FLOAT_EQ(watch->RemainingTime(), 2.0f);
    Frames(10, 0.5);
    // Reset after frame 3 starts the full 2 s again, which takes 4 + 1 frames and ends in frame 8.
    // Both repetitions are still due, hence the second call in frame 12.
    EXPECT_EQ(firedAt, (std::vector<int>{8, 12}));

    const float remaining = watch->RemainingTime();
    // The stopwatch has finished by now, so this call must neither start it again nor refill its
    // time.
    watch->Reset();
    EXPECT_FALSE(watch->IsActive());
    EXPECT_FLOAT_EQ(watch->RemainingTime(), remaining);
}

TEST_F(TimerTest, CreatedTimerWaitsForStartAndStartsOnce) {
    Mark();
    auto timer = KVTimer::Instance().CreateTimer(1.0f, Recorder());
    Frames(4, 0.5);
    EXPECT_TRUE(firedAt.empty());
    EXPECT_FALSE(timer->IsActive());

    // Taken before starting, so the difference shows that two calls of Start add one routine.
    const int routines = runtime.RoutineCount();
    // Moves the origin past the four idle frames, so the recorded frames count from Start.
    Mark();
    timer->Start();
    timer->Start();
    EXPECT_EQ(runtime.RoutineCount(), routines + 1);
    EXPECT_EQ(CountLogged("Cant start an already running condition watcher..."), 1);
    Frames(7, 0.5);
    EXPECT_EQ(firedAt, (std::vector<int>{3, 5, 7}));
    timer->Stop();
    EXPECT_FALSE(timer->IsActive());
}

TEST_F(TimerTest, MisuseOfAnIdleStopwatchIsLoggedWithItsClassName) {
    auto watch = KVKit::KVStopWatch::Create(1.0f, [] {});
    // None of these calls may throw without a running routine; each leaves its own error in the
    // log.
    watch->Stop();
    watch->Pause();
    watch->Resume();
    for (const char* message :
         {"Cant stop a null coroutine!", "Cant pause a null coroutine!", "Cant resume a null coroutine!"}) {
        SCOPED_TRACE(message);
        EXPECT_TRUE(Logged(KVKit::LogLevel::Error, message));
    }
    EXPECT_EQ(LastRecord().Source, "KVStopWatch");
}

TEST_F(TimerTest, AConditionWatcherNeverTestsInTheFrameItStartsIn) {
    int tests = 0;
    int calls = 0;
    int startedIn = 0;
    std::vector<int> testedIn;
    auto* host = Engine::GameObject::Create("host")->AddComponent<InFrame>();
    // Lets one Update pass with no action armed, so the host is already running when the watcher
    // is started from it.
    Frame();
    host->action = [&] {
        startedIn = Engine::Time::frameCount;
        KVTimer::RunWhenCondition(
            [&] {
                ++tests;
                testedIn.push_back(Engine::Time::frameCount);
                return true;
            },
            [&] { ++calls; });
    };
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tests, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    // The condition is true from the beginning, yet its first test comes one frame after the
    // start, and a single test is enough.
    EXPECT_EQ(testedIn, (std::vector<int>{startedIn + 1}));
    Frames(3, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, APausedWatcherWaitsForResume) {
    bool holds = false;
    int calls = 0;
    auto watcher = KVTimer::RunWhenCondition([&] { return holds; }, [&] { ++calls; });
    watcher->Pause();
    // Becomes true during the pause, so the zero calls below show that the pause itself holds the
    // watcher back.
    holds = true;
    Frames(5, 0.1);
    EXPECT_EQ(calls, 0);
    watcher->Resume();
    Frames(2, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(watcher->IsRunning());
}

TEST_F(TimerTest, ConditionOrTimeoutFiresOnceAfterTheTimeoutAndKeepsTestingTheCondition) {
    int tests = 0;
    Mark();
    KVTimer::RunWhenConditionOrTimeout(
        [&] {
            ++tests;
            return false;
        },
        Recorder(), 1.0f);
    Frames(8, 0.5);
    // The 1 s stopwatch sets its flag at the end of frame 3, after that frame's poll, so the
    // watcher sees it in frame 4.
    EXPECT_EQ(firedAt, (std::vector<int>{4}));
    EXPECT_GE(tests, 4);
}

TEST_F(TimerTest, WatchersWithoutConditionOrCallbackStayIdle) {
    auto* host = manager;
    // A missing part is logged as an error and not thrown, and the caller gets a watcher that
    // never started. RunWhenConditionOrTimeout relies on this when it passes on an empty
    // condition.
    auto noCondition = KVKit::KVConditionWatcher::Create(host, nullptr, [] {});
    auto noCallback = KVKit::KVConditionWatcher::Create(
        host, [] { return true; }, nullptr);
    EXPECT_FALSE(noCondition->IsRunning());
    EXPECT_FALSE(noCallback->IsRunning());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVConditionWatcher] Cant wait a null condition..."));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVConditionWatcher] Cant wait to call a null callback..."));
}

TEST_F(TimerTest, TimersOutliveTheirReturnedHandleAndEndWithTheirHost) {
    int calls = 0;
    KVTimer::RunWithDelay(
        0.5f, [&] { ++calls; }, -1);  // handle dropped at once
    Frames(4, 0.5);
    // A period of one frame fires in frames 2, 3 and 4, although nobody holds the handle.
    EXPECT_EQ(calls, 3);
    Engine::Destroy(manager->gameObject());
    Frame(0.5);  // the host goes at the end of this frame
    // Read after the frame of the destruction, because the timer may still fire in it.
    const int atDestruction = calls;
    Frames(4, 0.5);
    EXPECT_EQ(calls, atDestruction);
    // With the manager gone, Host has nothing to return and throws before a stopwatch is made.
    EXPECT_THROW(KVTimer::RunAsync([] {}), KVKit::InvalidOperationException);
}

class Door : public KVKit::KVStateMachine {
public:
    // Keeps a reference, so the journal must outlive the door.
    explicit Door(std::vector<std::string>& journal) : journal_(journal) {}
    void Initialize() override {
        states.emplace("Closed", KVKit::State([this] { journal_.push_back("Closed.OnStart"); },
                                              [this] { journal_.push_back("Closed.OnStop"); }, {{"open", "Open"}}));
        states.emplace("Open", KVKit::State([this] { journal_.push_back("Open.OnStart"); },
                                            [this] { journal_.push_back("Open.OnStop"); }, {{"close", "Closed"}}));
        currentStateName_ = "Closed";
        // Points at the entry stored in states, so it is set after the entries exist and together
        // with the name. Entering the first state this way does not run its OnStart.
        currentState_ = &states.at("Closed");
    }

private:
    std::vector<std::string>& journal_;
};

TEST(StateMachineTest, TransitionsRunStopThenStartAndUnknownOnesChangeNothing) {
    std::vector<std::string> journal;
    Door door(journal);
    door.Initialize();
    door.TransitionState("close");
    // Closed has no transition called close, so neither callback runs and the state stays.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(door.IsCurrentState("Closed"));

    door.TransitionState("open");
    EXPECT_EQ(journal, (std::vector<std::string>{"Closed.OnStop", "Open.OnStart"}));
    EXPECT_EQ(door.currentStateName(), "Open");
    EXPECT_TRUE(door.IsCurrentState("Open"));
    // Asking about a name that is not among the states throws instead of answering false.
    EXPECT_THROW(door.IsCurrentState("Ajar"), std::out_of_range);
}

}  // namespace
