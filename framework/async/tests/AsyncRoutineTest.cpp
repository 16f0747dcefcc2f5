/*
 * Drives coroutine bodies through StartRoutineAsync and checks which thread each step runs on, how
 * a timed wait behaves and how a run ends: done, failed or cancelled. The bodies write what
 * happened into objects owned by the test, while the test thread steps engine frames until the
 * task reaches the expected state. Those objects are passed by reference, so they have to outlive
 * the body.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testsupport/Frames.h"
#include "framework/async/AsyncRoutineExtension.h"
#include "framework/testsupport/LogFixture.h"

namespace {

using KVKit::AsyncRoutine;
using KVKit::AsyncRoutineState;
using KVKit::AsyncSteps;
using KVKit::AsyncYield;

class Host : public Engine::Behaviour {};

// Where each step of a body ran (written by the body on whichever thread runs it).
struct StepLog {
    // A body may write from a worker while the test reads, so both sides take the mutex, and Get
    // hands out a copy instead of a reference.
    std::mutex mutex;
    std::vector<bool> onMain;
    void Note(std::thread::id main) {
        std::lock_guard guard(mutex);
        onMain.push_back(std::this_thread::get_id() == main);
    }
    std::vector<bool> Get() {
        std::lock_guard guard(mutex);
        return onMain;
    }
};

class AsyncRoutineTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        host = Engine::GameObject::Create("host")->AddComponent<Host>();
        // SetUp runs on the same thread that later steps the frames, which makes its id the one to
        // compare against.
        main = std::this_thread::get_id();
    }
    // Steps frames of `dt` (giving the worker time) until done() or about five seconds of waiting.
    bool RunUntil(const std::function<bool()>& done, double dt = Engine::Testing::kFrame, int maxFrames = 5000) {
        return Engine::Testing::RunUntilAnswered(runtime, done, maxFrames, dt);
    }

    Engine::Runtime runtime;
    Host* host = nullptr;
    std::thread::id main;
    StepLog log;
};

AsyncSteps PlainSteps(StepLog& log, std::thread::id main, int steps) {
    for (int i = 0; i < steps; ++i) {
        log.Note(main);
        co_yield AsyncYield::Nothing();
    }
    // This note comes after the last yield, so a run leaves steps + 1 entries: five for 4 steps,
    // one for 0 steps.
    log.Note(main);
}

TEST_F(AsyncRoutineTest, StepsThatYieldNothingRunInTheBackgroundAtMostOnePerFrame) {
    std::shared_ptr<AsyncRoutine> task;
    KVKit::AsyncRoutineExtension::StartRoutineAsync(*host, PlainSteps(log, main, 4), &task);
    const int startFrame = Engine::Time::frameCount;
    ASSERT_TRUE(RunUntil([&] { return task->State() == AsyncRoutineState::Done; }));
    EXPECT_EQ(log.Get(), (std::vector<bool>{false, false, false, false, false}));
    // Five notes at no more than one per frame need at least five frames; running several steps in
    // one frame would finish with a smaller difference.
    EXPECT_GE(Engine::Time::frameCount - startFrame, 5);
}

AsyncSteps HoppingSteps(StepLog& log, std::thread::id main, double& waitedFrom, double& resumedAt) {
    log.Note(main);  // 1: background
    co_yield AsyncRoutine::JumpToMain;
    log.Note(main);  // 2: main
    waitedFrom = Engine::Time::time;
    co_yield AsyncYield::WaitForSeconds(1.0f);
    resumedAt = Engine::Time::time;
    log.Note(main);  // 3: main again
    co_yield AsyncRoutine::JumpBack;
    log.Note(main);  // 4: background
}

TEST_F(AsyncRoutineTest, MarkersMoveTheBodyBetweenThreadsAndWaitsAreHonouredOnTheMainThread) {
    double waitedFrom = 0.0;
    double resumedAt = 0.0;
    std::shared_ptr<AsyncRoutine> task;
    KVKit::AsyncRoutineExtension::StartRoutineAsync(*host, HoppingSteps(log, main, waitedFrom, resumedAt), &task);
    ASSERT_TRUE(RunUntil([&] { return task->State() == AsyncRoutineState::Done; }, 0.1));
    EXPECT_EQ(log.Get(), (std::vector<bool>{false, true, true, false}));
    // With 0.1 s frames the one-second wait ends on time or at most one frame late, hence the
    // range 1.0 to 1.1. The 1e-6 absorbs the rounding of summed frame times.
    EXPECT_GE(resumedAt - waitedFrom, 1.0 - 1e-6);
    EXPECT_LE(resumedAt - waitedFrom, 1.1 + 1e-6);
}

AsyncSteps FailingSteps() {
    co_yield AsyncYield::Nothing();
    throw std::runtime_error("step failed");
}

TEST_F(AsyncRoutineTest, AFailingStepEndsInErrorKeepsTheErrorAndEndsItsWait) {
    std::shared_ptr<AsyncRoutine> task;
    KVKit::AsyncRoutineExtension::StartRoutineAsync(*host, FailingSteps(), &task);
    // A second routine waits on the task, to show that a throwing body releases its waiters
    // instead of leaving them hanging.
    auto waiting = host->StartRoutine(task->Wait());
    ASSERT_TRUE(RunUntil([&] { return task->State() == AsyncRoutineState::Error; }));
    // The state may turn to Error after the waiting routine had its turn in that frame, so one
    // more frame lets it notice.
    runtime.Step(1.0 / 60.0);
    EXPECT_FALSE(waiting.IsRunning());
    ASSERT_TRUE(task->Exception());
    EXPECT_THROW(std::rethrow_exception(task->Exception()), std::runtime_error);
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "step failed"));
}

TEST_F(AsyncRoutineTest, CancelLeavesAFinishedRoutineDoneAndResetIsRefused) {
    std::shared_ptr<AsyncRoutine> task;
    KVKit::AsyncRoutineExtension::StartRoutineAsync(*host, PlainSteps(log, main, 0), &task);
    ASSERT_TRUE(RunUntil([&] { return task->State() == AsyncRoutineState::Done; }));
    task->Cancel();
    EXPECT_EQ(task->State(), AsyncRoutineState::Done);
    // Without this flag, a Reset that simply returned would skip the catch block and the test
    // would pass.
    bool refused = false;
    try {
        task->Reset();
    } catch (const std::logic_error& e) {
        refused = true;
        EXPECT_STREQ(e.what(), "Not support calling Reset() on iterator.");
    }
    EXPECT_TRUE(refused) << "Reset() returned instead of throwing";
}

// Keeps its thread inside the first step until `release` is set. `steps` is 1 during that step and
// becomes 2 only if the body is resumed after the yield.
AsyncSteps BlockingSteps(std::atomic<bool>& entered, std::atomic<bool>& release, std::atomic<int>& steps) {
    ++steps;
    entered = true;
    while (!release) std::this_thread::yield();
    co_yield AsyncYield::Nothing();
    ++steps;
}

TEST_F(AsyncRoutineTest, ACancelDuringABackgroundStepStaysCancelledWhenTheStepEnds) {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<int> steps{0};
    std::shared_ptr<AsyncRoutine> task;
    auto handle = KVKit::AsyncRoutineExtension::StartRoutineAsync(*host, BlockingSteps(entered, release, steps), &task);
    ASSERT_TRUE(RunUntil([&] { return entered.load(); }));
    // `entered` is already set, so the cancel lands in the middle of a running step; only
    // afterwards is that step allowed to end.
    task->Cancel();
    release = true;
    RunUntil([] { return false; }, 0.01, 50);  // frames enough for the step to end and more
    EXPECT_EQ(task->State(), AsyncRoutineState::Cancelled);
    EXPECT_EQ(steps.load(), 1);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
