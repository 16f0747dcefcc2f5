/*
 * Checks how work queued on other threads reaches the main thread through MainLoopDispatcher,
 * MainLoopQueue and MainThread. Typically a worker enqueues and is joined, and then one stepped
 * frame runs the queued work on the test thread, which plays the main thread. The two queues
 * differ after a failure: the dispatcher goes on with the remaining actions in the same frame,
 * while MainLoopQueue keeps them for the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/async/MainLoopQueue.h"
#include "framework/async/MainThread.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/testsupport/LogFixture.h"

namespace {

using KVKit::MainLoopDispatcher;

class DispatchTest : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        // The dispatcher is created on the test thread, the one that also steps the frames and
        // whose id is stored as the main thread.
        dispatcher = Engine::GameObject::Create("MainLoopDispatcher")->AddComponent<MainLoopDispatcher>();
        mainThread = std::this_thread::get_id();
    }
    void Frame() { runtime.Step(1.0 / 60.0); }

    Engine::Runtime runtime;
    MainLoopDispatcher* dispatcher = nullptr;
    std::thread::id mainThread;
};

TEST_F(DispatchTest, EightThreadsAtOnceArriveOnTheMainThreadInQueueOrderPerThread) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 300;
    struct Arrival {
        int thread;
        int sequence;
        bool onMain;
    };
    std::vector<Arrival> arrivals;  // written by the actions, on the main thread only
    // `ready` and `go` form a starting gate: no producer enqueues until all eight are running, so
    // they really compete for the queue.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            ready.fetch_add(1);
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                MainLoopDispatcher::Enqueue([&arrivals, t, i, main = mainThread] {
                    arrivals.push_back({t, i, std::this_thread::get_id() == main});
                });
            finished.fetch_add(1);
        });
    while (ready.load() < kThreads) std::this_thread::yield();
    go.store(true);
    // Frames run while the producers are still queueing.
    int frames = 0;
    // The frame limit keeps a stuck producer from turning this into an endless loop.
    while (finished.load() < kThreads && frames < 100000) {
        Frame();
        ++frames;
    }
    for (auto& p : producers) p.join();
    // Actions queued after the last frame of the loop are still pending, and with the producers
    // joined one more frame drains them.
    Frame();

    ASSERT_EQ(arrivals.size(), static_cast<size_t>(kThreads * kPerThread));
    // Order is promised per thread only, so each thread has its own expected number. Arrivals such
    // as (0,0), (1,0), (0,1) are fine, while (0,1) before (0,0) fails.
    std::vector<int> next(kThreads, 0);
    for (const auto& a : arrivals) {
        ASSERT_TRUE(a.onMain);
        ASSERT_EQ(a.sequence, next[a.thread]) << "thread " << a.thread;
        ++next[a.thread];
    }
    EXPECT_EQ(MainLoopDispatcher::PendingCount(), 0);
}

TEST_F(DispatchTest, ActionsFromAWorkerRunInOrderInTheNextFrame) {
    std::vector<std::string> ran;
    std::thread worker([&] {
        for (const char* name : {"A", "B", "C"}) MainLoopDispatcher::Enqueue([&ran, name] { ran.push_back(name); });
    });
    worker.join();
    // Nothing may run on the worker itself; reading `ran` here is free of a race because the
    // worker has been joined.
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(DispatchTest, AnActionQueuedFromTheMainThreadDuringAPassRunsInThatPass) {
    std::vector<std::string> ran;
    MainLoopDispatcher::Enqueue([&] {
        ran.push_back("outer");
        // The inner action is queued while the outer one is running, and it must not wait for a
        // second frame.
        MainLoopDispatcher::Enqueue([&] { ran.push_back("inner"); });
    });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(DispatchTest, AQueuedRoutineGoesOnAsARoutineOfTheDispatcher) {
    std::vector<int> steps;
    // The vector is passed as a parameter so that the reference is stored in the coroutine frame;
    // a capture would live in the lambda object and tie the routine to its lifetime.
    auto routine = [](std::vector<int>& out) -> Engine::Routine {
        out.push_back(1);
        co_await Engine::NextFrame();
        out.push_back(2);
    };
    MainLoopDispatcher::Enqueue(routine(steps));
    Frame();
    // The first frame starts the routine and runs it up to NextFrame; the second frame resumes it
    // from there.
    EXPECT_EQ(steps, (std::vector<int>{1}));
    Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(DispatchTest, AThrowingActionIsReportedAndTheRestStillRun) {
    std::vector<std::string> ran;
    MainLoopDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
    MainLoopDispatcher::Enqueue([&] { ran.push_back("after"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(console.Contains("boom"));
}

TEST_F(DispatchTest, MainThreadPostsGoThroughTheDispatcherWhileItExists) {
    bool ranOnMain = false;
    std::thread worker([&] { KVKit::MainThread::Post([&] { ranOnMain = std::this_thread::get_id() == mainThread; }); });
    worker.join();
    EXPECT_FALSE(ranOnMain);
    Frame();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(DispatchTest, WithoutADispatcherEnqueueFailsOnTheCallersThread) {
    EXPECT_TRUE(MainLoopDispatcher::Exists());
    Engine::Destroy(dispatcher->gameObject());
    // A frame is stepped so that the destruction has taken effect before Exists is asked.
    Frame();
    EXPECT_FALSE(MainLoopDispatcher::Exists());
    EXPECT_THROW(MainLoopDispatcher::Instance(), KVKit::InvalidOperationException);
    bool threw = false;
    std::thread worker([&] {
        // An exception leaving a thread function ends the process, so it is caught on the worker
        // and only a flag is carried out.
        try {
            MainLoopDispatcher::Enqueue([] {});
        } catch (const KVKit::InvalidOperationException& e) {
            threw = std::string(e.what()).find("add a MainLoopDispatcher to the scene") != std::string::npos;
        }
    });
    worker.join();
    EXPECT_TRUE(threw);
    // The engine's poster is gone with it: work runs where it is posted.
    bool ran = false;
    KVKit::MainThread::Post([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(DispatchTest, ASecondDispatcherStaysIdle) {
    auto* second = Engine::GameObject::Create("second")->AddComponent<MainLoopDispatcher>();
    EXPECT_EQ(&MainLoopDispatcher::Instance(), dispatcher);
    int runs = 0;
    MainLoopDispatcher::Enqueue([&] { ++runs; });
    Frame();
    // Both components live through this frame, so a count of 1 shows that the action was not run
    // once per dispatcher.
    EXPECT_EQ(runs, 1);
    (void)second;
}

TEST_F(DispatchTest, TheMainLoopQueueRunsActionsFromThreadsInOrderAndKeepsThoseAfterAFailure) {
    auto& queue = KVKit::MainLoopQueue::Instance();
    std::vector<std::string> ran;
    std::thread worker([&] {
        queue.QueueEvent([&] { ran.push_back("first"); });
        queue.QueueEvent([] { throw std::runtime_error("queue action failed"); });
        queue.QueueEvent([&] { ran.push_back("left behind"); });
    });
    worker.join();
    Frame();
    // The throwing action ends this frame's pass, so "left behind" has not run yet. It stays
    // queued ahead of later additions, which is why it precedes "queued later" in the next frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    queue.QueueEvent([&] { ran.push_back("queued later"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "left behind", "queued later"}));
}

}  // namespace
