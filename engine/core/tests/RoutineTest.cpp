/*
 * Checks where in a frame a suspended routine resumes, what it can wait for, and what ends it:
 * stopping, deactivation, destruction of its host or an exception. Most tests use a fixture whose
 * host writes its Update and LateUpdate into a journal; routines add their own lines, so the order
 * of lines shows the place of each resumption. A counter of live locals shows whether a routine's
 * frame has been freed. The last test looks at what waiting routines tell the loop about the next
 * frame it needs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;
using CoreTest::Host;
using Journal = std::vector<std::string>;

namespace {

// Notes Update and LateUpdate so that routine resumptions can be placed inside the frame.
class Marker : public Behaviour {
public:
    // The journal is not owned and must outlive the component, since OnDestroy still writes to it.
    explicit Marker(Journal* j) : j_(j) {}

protected:
    void Update() override { j_->push_back("Update"); }
    void LateUpdate() override { j_->push_back("LateUpdate"); }
    void OnDestroy() override { j_->push_back("OnDestroy"); }

private:
    Journal* j_;
};

// Counts live instances: a routine frame that is freed destroys its locals.
struct Tracked {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
    // Without this, an implicit copy would not raise the count but its destruction would lower it.
    Tracked(const Tracked&) = delete;
};

struct RoutineFixture : ::testing::Test {
    Journal j;  // outlives the frame loop, whose teardown still reports
    Runtime runtime;
    // Members are built in declaration order, so the runtime exists before the object and its
    // marker are created.
    GameObject* go = GameObject::Create("host");
    Marker* host = go->AddComponent<Marker>(&j);

    // The count is static and would otherwise carry over from an earlier test in the same process.
    void SetUp() override { Tracked::alive = 0; }
    // Steps until frame `frame` has run, returning the journal lines written.
    Journal StepTo(int frame, double dt = 0.1) {
        while (Time::frameCount < frame) runtime.Step(dt);
        // When the frame has already been reached, no step runs and only the lines written since
        // the last call come back. StepTo(0) thus shows what happened before the first frame.
        return std::exchange(j, {});
    }
};

}  // namespace

TEST_F(RoutineFixture, NextFrameAndEndOfFrameResumeAtTheirPlaceInTheFrame) {
    runtime.AddRenderHook([&] { j.push_back("Render"); });
    // The journal is passed as an argument rather than captured: the closure is a temporary that
    // dies with this statement, while parameters live in the coroutine's frame.
    host->StartRoutine([](Journal& out) -> Routine {
        out.push_back("begin");
        co_await NextFrame();
        out.push_back("next");
        co_await EndOfFrame();
        out.push_back("end");
        co_await EndOfFrame();
        out.push_back("end again");
    }(j));
    EXPECT_EQ(StepTo(0), (Journal{"begin"})) << "a routine runs at once up to its first wait";
    // NextFrame resumes between Update and LateUpdate, EndOfFrame after the render hooks.
    EXPECT_EQ(StepTo(1), (Journal{"Update", "next", "LateUpdate", "Render", "end"}));
    // An EndOfFrame awaited at the end of frame 1 lasts until the end of frame 2; it does not
    // resume again within the same frame.
    EXPECT_EQ(StepTo(2), (Journal{"Update", "LateUpdate", "Render", "end again"}));
}

TEST(Routine, ScaledAndUnscaledWaitsFollowTheirClocks) {
    struct Case {
        float timeScale;
        bool realtime;
        float seconds;
        int resumeFrame;  // with frames of 0.1 s; 0: not within 40 frames
    };
    // At scale 2 a frame of 0.1 s counts as 0.2 s, so a wait of 1 s ends in frame 5. At scale 0 a
    // scaled wait never ends, while a real-time one still takes 10 frames. A wait of 0 s lasts
    // until the next frame.
    const Case cases[] = {
        {1.0f, false, 1.0f, 10}, {2.0f, false, 1.0f, 5}, {0.0f, false, 1.0f, 0},
        {0.0f, true, 1.0f, 10},  {2.0f, true, 1.0f, 10}, {1.0f, false, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.timeScale << (c.realtime ? " realtime " : " scaled ") << c.seconds);
        Runtime runtime;
        auto* host = GameObject::Create("host")->AddComponent<Host>();
        Time::timeScale = c.timeScale;
        int resumedAt = 0;
        host->StartRoutine([](Case wait, int& at) -> Routine {
            if (wait.realtime)
                co_await WaitForSecondsRealtime(wait.seconds);
            else
                co_await WaitForSeconds(wait.seconds);
            at = Time::frameCount;
        }(c, resumedAt));
        // Stops at the resumption or after 40 frames. Frames are numbered from 1, so a resumedAt
        // still at 0 means the routine did not resume.
        runtime.RunUntil([&] { return resumedAt != 0; }, 40, 0.1);
        EXPECT_EQ(resumedAt, c.resumeFrame);
    }
}

TEST_F(RoutineFixture, ConditionsAreTestedAtOnceThenOncePerFrame) {
    int tests = 0;
    bool open = false;
    int passedInFrame = -1;
    host->StartRoutine([](int& testCount, bool& isOpen, int& passed) -> Routine {
        co_await WaitUntil([&] {
            ++testCount;
            return isOpen;
        });
        co_await WaitWhile([&] { return !isOpen; });  // already false: no wait
        passed = Time::frameCount;
    }(tests, open, passedInFrame));
    // One test at the start and one in each of frames 1 to 3 make 4. The fifth, in frame 4, finds
    // the flag set and ends the wait, so frame 5 adds none. WaitWhile costs no frame, which leaves
    // passedInFrame at 4.
    EXPECT_EQ(tests, 1);
    StepTo(3);
    EXPECT_EQ(tests, 4);
    open = true;
    StepTo(5);
    EXPECT_EQ(tests, 5);
    EXPECT_EQ(passedInFrame, 4);

    // The test that comes true at once does not wait for a frame either.
    bool ran = false;
    host->StartRoutine([](bool& hasRun) -> Routine {
        co_await WaitUntil([] { return true; });
        hasRun = true;
    }(ran));
    EXPECT_TRUE(ran);
}

TEST_F(RoutineFixture, NestedRoutinesHandlesAndOperationsCanBeAwaited) {
    auto child = [](Journal& out) -> Routine {
        out.push_back("child begin");
        co_await NextFrame();
        out.push_back("child end");
    };
    auto instant = [](Journal& out) -> Routine {
        out.push_back("instant");
        co_return;
    };
    // Plays an operation: awaiting a pointer to it lasts until isDone reads true.
    struct Flag {
        bool isDone = false;
    };
    auto flag = std::make_shared<Flag>();
    RoutineHandle other = host->StartRoutine([](Journal& out) -> Routine {
        // With frames of 0.1 s the wait is not over after 0.2 s in frame 2, so it ends in frame 3.
        co_await WaitForSeconds(0.25f);
        out.push_back("other done");
    }(j));
    // The two lambdas are copied into parameters, so they live in the awaiting routine's frame for
    // as long as the routines they create are awaited.
    host->StartRoutine([](Journal& out, auto childRoutine, auto instantRoutine, RoutineHandle otherHandle,
                          std::shared_ptr<Flag> doneFlag) -> Routine {
        co_await childRoutine(out);
        out.push_back("after child");
        co_await instantRoutine(out);
        out.push_back("after instant");
        co_await otherHandle;
        out.push_back("after other");
        co_await doneFlag;
        out.push_back("after flag");
    }(j, child, instant, other, flag));
    EXPECT_EQ(StepTo(0), (Journal{"child begin"}));
    // The awaiting routine goes on in the frame in which its child ends, and a child that never
    // waits costs no frame: all of this fits between one Update and LateUpdate.
    EXPECT_EQ(StepTo(1), (Journal{"Update", "child end", "after child", "instant", "after instant", "LateUpdate"}));
    EXPECT_EQ(StepTo(3), (Journal{"Update", "LateUpdate", "Update", "other done", "after other", "LateUpdate"}));
    flag->isDone = true;
    EXPECT_EQ(StepTo(4), (Journal{"Update", "after flag", "LateUpdate"}));
    EXPECT_EQ(runtime.RoutineCount(), 0);
}

TEST_F(RoutineFixture, StoppedRoutinesAndRoutinesOfDestroyedHostsNeverResumeAndAreFreed) {
    int resumed = 0;
    auto forever = [](int& resumeCount) -> Routine {
        Tracked local;
        for (;;) {
            co_await NextFrame();
            ++resumeCount;
        }
    };
    RoutineHandle one = host->StartRoutine(forever(resumed));
    host->StartRoutine(forever(resumed));
    // Both bodies have already run up to their first wait, so both locals exist.
    EXPECT_EQ(Tracked::alive, 2);
    host->StopRoutine(one);
    EXPECT_FALSE(one.IsRunning());
    // StopRoutine frees a waiting routine at once, without waiting for the end of the frame.
    EXPECT_EQ(Tracked::alive, 1);
    StepTo(1);
    // One resumption, from the routine that was not stopped.
    EXPECT_EQ(resumed, 1);

    // A routine that stops every routine of its host, itself included, runs on to its next wait.
    bool reachedEnd = false;
    host->StartRoutine([](Behaviour& h, bool& reached) -> Routine {
        Tracked local;
        h.StopAllRoutines();
        reached = true;
        co_await NextFrame();
        // Reached only if the stopped routine were resumed, which the check of reachedEnd would
        // show.
        reached = false;
    }(*host, reachedEnd));
    EXPECT_TRUE(reachedEnd);
    // Covers both the older routine, stopped from here, and this one, which cannot be freed while
    // it is running and goes when it reaches its wait.
    EXPECT_EQ(Tracked::alive, 0);

    bool nestedRan = false;
    host->StartRoutine([](Behaviour& h, bool& ran) -> Routine {
        h.StopAllRoutines();
        co_await [](bool& innerRan) -> Routine {
            innerRan = true;
            co_return;
        }(ran);
    }(*host, nestedRan));
    EXPECT_FALSE(nestedRan) << "a stopped routine does not start what it awaits";
    EXPECT_EQ(runtime.RoutineCount(), 0);

    // Host destroyed: its routine is freed at the end of the frame and never runs again.
    GameObject* other = GameObject::Create("other");
    auto* h2 = other->AddComponent<Host>();
    RoutineHandle doomed = h2->StartRoutine(forever(resumed));
    // The new routine has only run to its first wait, so from here on the counter belongs to it
    // alone.
    resumed = 0;
    Destroy(other);
    StepTo(2);
    EXPECT_EQ(resumed, 1) << "it still runs in the frame in which Destroy was asked for";
    EXPECT_FALSE(doomed.IsRunning());
    EXPECT_EQ(Tracked::alive, 0);
    StepTo(4);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineFixture, DeactivationEndsRoutinesAndInactiveHostsCannotStartThem) {
    Engine::Testing::LogCapture log;
    RoutineHandle h = host->StartRoutine([]() -> Routine {
        Tracked local;
        // Far longer than the test runs, so only the deactivation can end this routine.
        co_await WaitForSeconds(10);
    }());
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Tracked::alive, 0);
    RoutineHandle refused = host->StartRoutine([]() -> Routine { co_return; }());
    // A routine that returns at once would not be running either; it is the warning below that
    // shows the start was refused.
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Warning, "inactive"));

    go->SetActive(true);
    host->SetEnabled(false);  // a disabled behaviour keeps its routines
    bool done = false;
    // Started while the behaviour is disabled: the object has to be active, the behaviour need not
    // be enabled.
    host->StartRoutine([](bool& finished) -> Routine {
        co_await NextFrame();
        finished = true;
    }(done));
    StepTo(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineFixture, AThrowingRoutineOrConditionIsLoggedAndEnds) {
    Engine::Testing::LogCapture log;
    RoutineHandle a = host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }());
    RoutineHandle b = host->StartRoutine([]() -> Routine {
        int calls = 0;
        co_await WaitUntil([&calls]() -> bool {
            // The first call comes at once from StartRoutine and returns false; the second, in
            // frame 1, throws from the loop's own test of the condition.
            if (++calls > 1) throw std::runtime_error("condition failed");
            return false;
        });
    }());
    StepTo(1);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "condition failed"));
    EXPECT_EQ(StepTo(2), (Journal{"Update", "LateUpdate"})) << "the host goes on";
}

// What the real loop makes of a frame: at the frame rate while something waits for the next
// frame, otherwise asleep until the earliest time a routine or a request names.
TEST_F(RoutineFixture, TheLoopRestsUntilTheEarliestTimeAWaitingRoutineOrARequestNames) {
    runtime.Step(0.1);
    EXPECT_FALSE(runtime.NextFrameWanted()) << "nothing waits";
    // With no timed wait and no request, the wanted time is a huge value rather than a special
    // flag.
    EXPECT_GT(runtime.NextWantedTime(), 1e100);

    Time::timeScale = 0.5f;
    host->StartRoutine([]() -> Routine { co_await WaitForSeconds(1.0f); }());  // 2 s of real time
    host->StartRoutine([]() -> Routine { co_await WaitForSecondsRealtime(3.0f); }());
    runtime.Step(0.1);
    EXPECT_FALSE(runtime.NextFrameWanted());
    // At scale 0.5 the 1 s wait takes 2 s of real time, and one step of 0.1 s leaves 1.9. The
    // other wait still has 2.9 s to go, so the earlier time wins.
    EXPECT_NEAR(runtime.NextWantedTime() - Time::realtimeSinceStartup, 1.9, 1e-6) << "the scaled wait, in real time";

    // The hook asks again in each frame, always 0.5 s ahead, which is sooner than the 1.8 s left
    // of the scaled wait.
    runtime.AddRenderHook([&] { runtime.RequestFrameAt(Time::realtimeSinceStartup + 0.5); });
    runtime.Step(0.1);
    EXPECT_NEAR(runtime.NextWantedTime() - Time::realtimeSinceStartup, 0.5, 1e-6) << "an earlier request";

    bool ready = false;
    host->StartRoutine([](bool& flag) -> Routine { co_await WaitUntil([&] { return flag; }); }(ready));
    runtime.Step(0.1);
    EXPECT_TRUE(runtime.NextFrameWanted()) << "a condition is looked at every frame";
    ready = true;
    runtime.Step(0.1);
    // Once the condition has passed, its routine ends and the loop can rest again; the timed waits
    // alone do not ask for the next frame.
    EXPECT_FALSE(runtime.NextFrameWanted());

    runtime.AddRenderHook([&] { runtime.RequestFrame(); });
    runtime.Step(0.1);
    EXPECT_TRUE(runtime.NextFrameWanted()) << "asked for";
    // The scale is static, so it is put back instead of being left at 0.5.
    Time::timeScale = 1.0f;
}
