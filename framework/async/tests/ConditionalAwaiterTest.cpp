/*
 * Measures when ConditionalAwaiter lets a waiting coroutine go on, while the fixture advances
 * engine time in 10 ms frames. The condition is polled at a fixed interval, so a coroutine is
 * expected to resume at a poll time and not at the moment the condition changes. Cancellation, a
 * throwing condition and an engine operation are checked with the same stepping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/async/CancellationTokenSource.h"
#include "framework/async/ConditionalAwaiter.h"
#include "framework/async/Task.h"
#include "framework/async/YieldInstructionExtension.h"

namespace {

using KVKit::AsyncTools::CancellationToken;
using KVKit::AsyncTools::CancellationTokenSource;
using KVKit::AsyncTools::ConditionalAwaiter;

// Awaits the awaiter and notes the real time (since `start`) at which it went on.
KVKit::Task<void> AwaitAndNote(ConditionalAwaiter awaiter, double start, std::vector<double>& resumedAt) {
    // The tests drop the returned Task and the coroutine still goes on, so `resumedAt` has to stay
    // alive until it has resumed.
    co_await awaiter;
    resumedAt.push_back(Engine::Time::realtimeSinceStartup - start);
}

class ConditionalAwaiterTest : public testing::Test {
protected:
    // Steps 10 ms frames until done() or `limit` frames.
    void StepUntil(const std::function<bool()>& done, int limit = 200) { runtime.RunUntil(done, limit, 0.01); }
    double Now() const { return Engine::Time::realtimeSinceStartup; }

    Engine::Runtime runtime;
};

TEST_F(ConditionalAwaiterTest, AConditionAlreadyTrueContinuesAtOnce) {
    std::vector<double> resumed;
    AwaitAndNote(ConditionalAwaiter([] { return true; }, 100), Now(), resumed);
    EXPECT_EQ(resumed, (std::vector<double>{0.0}));
}

TEST_F(ConditionalAwaiterTest, ResumesAtTheFirstPollAfterTheConditionTurnsTrue) {
    struct Case {
        double trueAfter;
        int interval;
        double expected;
    };
    // Expected times are the first multiple of the interval at or after the change: 0.25 s polled
    // every 100 ms is seen at 0.30, and polled every 200 ms at 0.40.
    for (const Case& c : {Case{0.25, 100, 0.30}, Case{0.05, 100, 0.10}, Case{0.25, 200, 0.40}}) {
        SCOPED_TRACE(testing::Message() << c.trueAfter << " s at " << c.interval << " ms");
        const double start = Now();
        int tests = 0;
        std::vector<double> resumed;
        AwaitAndNote(ConditionalAwaiter(
                         [&, start] {
                             ++tests;
                             // The small tolerance keeps summed frame times that fall just short
                             // of the threshold from costing a whole extra interval.
                             return Now() - start >= c.trueAfter - 1e-9;
                         },
                         c.interval),
                     start, resumed);
        StepUntil([&] { return !resumed.empty(); });
        ASSERT_EQ(resumed.size(), 1u);
        EXPECT_NEAR(resumed[0], c.expected, 0.005);
        // The first test in Run, the awaiter's two checks, then one per interval.
        EXPECT_EQ(tests, 3 + static_cast<int>(c.expected * 1000 / c.interval + 0.5)) << "polled once per interval";
    }
}

TEST_F(ConditionalAwaiterTest, CancellingEndsTheRunWithinOneIntervalAndNeverResumesTheAwaiter) {
    CancellationTokenSource source;
    ConditionalAwaiter awaiter;
    auto task = awaiter.Run([] { return false; }, source.Token(), 100);
    std::vector<double> resumed;
    AwaitAndNote(awaiter, Now(), resumed);
    // Five frames are 50 ms, so the cancel falls halfway between two polls.
    StepUntil([] { return false; }, 5);
    source.Cancel();
    const double cancelledAt = Now();
    StepUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_LE(Now() - cancelledAt, 0.1 + 1e-6);
    // Another 300 ms covers three intervals in which a wrongly surviving poll could still resume
    // the coroutine.
    StepUntil([] { return false; }, 30);
    EXPECT_TRUE(resumed.empty());
}

TEST_F(ConditionalAwaiterTest, AnErrorOfTheConditionFailsTheRun) {
    ConditionalAwaiter awaiter;
    bool armed = false;
    auto task = awaiter.Run(
        [&]() -> bool {
            if (armed) throw std::runtime_error("condition failed");
            return false;
        },
        CancellationToken::None(), 100);
    // Run tests the condition once straight away, so the failure is armed only afterwards and has
    // to come from a later poll.
    armed = true;
    StepUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsFaulted());
}

struct Operation {
    bool isDone = false;
};

TEST_F(ConditionalAwaiterTest, AnEngineOperationIsAwaitedAtTheNextPollAfterItIsDone) {
    auto operation = std::make_shared<Operation>();
    const double start = Now();
    std::vector<double> resumed;
    AwaitAndNote(KVKit::AsyncTools::YieldInstructionExtension::GetAwaiter(operation), start, resumed);
    // The operation finishes about 20 ms in, yet the coroutine is expected at 0.10 because that is
    // the first 100 ms poll.
    StepUntil([] { return false; }, 2);
    operation->isDone = true;
    StepUntil([&] { return !resumed.empty(); });
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_NEAR(resumed[0], 0.10, 0.005);
}

}  // namespace
