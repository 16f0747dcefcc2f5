/*
 * Exercises Promise, Task and the conversion between them: chaining, error passing, unhandled
 * rejections, abandoned coroutines and the thread on which work resumes. A task that awaits a
 * pending promise resumes through the poster held by MainThread; with no poster set, it resumes
 * inside the call that settles the promise. The fixture can replace the poster with a queue that a
 * test drains by hand, and it collects unhandled rejections as text. Both hooks are global state,
 * so they must be reset after each test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/async/MainThread.h"
#include "framework/async/Promise.h"
#include "framework/async/Task.h"
#include "framework/async/UnhandledRejections.h"
#include "framework/errors/KVException.h"
#include "framework/testsupport/LogFixture.h"
#include "framework/util/Extensions.h"

using namespace KVKit;

namespace {

// Captures unhandled rejections and queues main-thread work so tests decide when it runs.
class PromiseFixture : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        // The handler captures `this`, so TearDown has to remove it before the fixture is
        // destroyed; the poster set by QueueMainThreadWork is under the same rule.
        UnhandledRejections::SetHandler(
            [this](std::exception_ptr e) { unhandled.push_back(ExceptionText::Describe(e)); });
    }
    void TearDown() override {
        MainThread::SetPoster(nullptr);
        UnhandledRejections::SetHandler(nullptr);
        LogFixture::TearDown();
    }
    void QueueMainThreadWork() {
        // From here on resumptions wait in `queue` until RunQueued is called, which lets a test
        // look at the state in between.
        MainThread::SetPoster([this](MainThread::Work work) { queue.push_back(std::move(work)); });
    }
    void RunQueued() {
        while (!queue.empty()) {
            // The work is moved out and popped before it runs, because it may post more work into
            // the same queue. The loop goes on until that has run as well.
            auto work = std::move(queue.front());
            queue.pop_front();
            work();
        }
    }

    std::vector<std::string> unhandled;
    std::deque<MainThread::Work> queue;
};

// Rethrowing is how the stored exception is reached. `e` must not be null, and an exception not
// derived from std::exception passes through to the caller.
std::string MessageOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
}

using Promises = PromiseFixture;

TEST_F(Promises, ThenChainsValuesAndInnerPromises) {
    Promise<int> source;
    Promise<std::string> inner;
    std::string result;
    source.Then([](int v) { return v * 2; })
        .Then([&](int v) {
            EXPECT_EQ(v, 42);
            return inner;
        })
        .Then([&](const std::string& s) { result = s; });
    source.Resolve(21);
    // 21 has been doubled to 42 and the second handler has returned `inner`, but the last handler
    // must wait until that inner promise settles.
    EXPECT_TRUE(result.empty());
    inner.Resolve("done");
    EXPECT_EQ(result, "done");
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(Promises, HandlersAddedAfterSettlingRunAtOnce) {
    auto p = Promise<int>::Resolved(5);
    int seen = 0;
    p.Then([&](int v) { seen = v; });
    EXPECT_EQ(seen, 5);

    std::string caught;
    // Catch is attached before the temporary promise is released, so the rejection counts as
    // handled and nothing is reported.
    Promise<void>::Rejected(KVException("late", KVStatusCode::ERROR_OPERATION)).Catch([&](const std::exception& e) {
        caught = e.what();
    });
    EXPECT_EQ(caught, "late");
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(Promises, RejectionSkipsThenAndReachesCatchThenFinally) {
    Promise<int> p;
    std::vector<std::string> order;
    p.Then([&](int) { order.push_back("then"); })
        .Catch([&](const std::exception& e) {
            // The cast shows that the handler receives the original exception object with its
            // dynamic type, not a copy sliced to std::exception.
            auto* kv = dynamic_cast<const KVException*>(&e);
            ASSERT_NE(kv, nullptr);
            EXPECT_EQ(kv->ErrorCode(), KVStatusCode::ERROR_NO_INTERNET);
            order.push_back("catch");
        })
        .Finally([&] { order.push_back("finally"); });
    p.Reject(KVException("offline", KVStatusCode::ERROR_NO_INTERNET));
    EXPECT_EQ(order, (std::vector<std::string>{"catch", "finally"}));
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(Promises, ErrorsThrownByHandlersRejectTheNextPromise) {
    std::string caught;
    Promise<int>::Resolved(1)
        .Then([](int) -> int { throw std::runtime_error("handler failed"); })
        .Catch([&](std::exception_ptr e) { caught = MessageOf(e); });
    EXPECT_EQ(caught, "handler failed");

    int recovered = 0;
    // A Catch that returns a value turns the rejection back into success, so the following Then
    // receives 7.
    Promise<int>::Rejected(std::runtime_error("x")).Catch([](const std::exception&) { return 7; }).Then([&](int v) {
        recovered = v;
    });
    EXPECT_EQ(recovered, 7);
}

TEST_F(Promises, UnhandledRejectionIsReportedOnceAtTheEndOfTheChain) {
    {
        // Three promises are rejected here in turn, but the first two pass the error on, so only
        // the last one reports. The report comes on release, which is why the block closes before
        // the count is checked.
        Promise<int> p;
        p.Then([](int v) { return v; }).Then([](int) {});
        p.Reject(KVException("nobody listens", KVStatusCode::ERROR_OPERATION));
    }
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].find("nobody listens"), std::string::npos);

    {
        Promise<void>::Rejected(std::runtime_error("caught")).Catch([](std::exception_ptr) {});
    }
    { Promise<int>::Resolved(1); }
    // The count is still 1: neither a caught rejection nor a resolved promise without handlers may
    // add a report.
    EXPECT_EQ(unhandled.size(), 1u);
}

TEST_F(Promises, DefaultUnhandledReportIsAnErrorLogLine) {
    // Removing the fixture's handler brings back the default, which writes to the log instead of
    // `unhandled`.
    UnhandledRejections::SetHandler(nullptr);
    { Promise<void>::Rejected(KVException("lost", KVStatusCode::FILE_NOT_FOUND)); }
    auto record = LastRecord();
    EXPECT_EQ(record.Level, LogLevel::Error);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the prefix.
    EXPECT_EQ(record.Message.rfind("[KVApp] Unhandled promise exception:\n", 0), 0u) << record.Message;
    EXPECT_NE(record.Message.find("FILE_NOT_FOUND"), std::string::npos);
    EXPECT_NE(record.Message.find("lost"), std::string::npos);
}

TEST_F(Promises, SettlingTwiceIsRefused) {
    Promise<int> p;
    p.Resolve(1);
    // The first outcome stands, and a second attempt throws whether it resolves or rejects.
    EXPECT_THROW(p.Resolve(2), InvalidOperationException);
    EXPECT_THROW(p.Reject(std::runtime_error("late")), InvalidOperationException);
}

// ---- tasks ------------------------------------------------------------------------------------

Task<int> Twice(Promise<int> input) {
    int v = co_await input;
    co_return v * 2;
}

Task<int> FailsWith(std::exception_ptr error) {
    // Awaiting a settled promise does not suspend, so the error is thrown during the call and the
    // returned task has already ended. The table below depends on that, as it checks the outcome
    // at once.
    co_await Promise<void>::Resolved();
    std::rethrow_exception(error);
}

Task<std::string> Describe(Promise<int> input) {
    try {
        int v = co_await Twice(input);
        co_return "ok " + std::to_string(v);
    } catch (const KVException& e) {
        // Only a KVException becomes text; another error would leave through this coroutine and
        // fail its task.
        co_return std::string("caught ") + e.what();
    }
}

using Tasks = PromiseFixture;

TEST_F(Tasks, AwaitedPromisesResumeThroughTheMainThreadPoster) {
    QueueMainThreadWork();
    Promise<int> input;
    auto task = Describe(input);
    input.Resolve(4);
    // Resolve has only posted the resumption of Twice. RunQueued then lets it compute 4 * 2 = 8,
    // after which Describe finishes with "ok 8".
    EXPECT_FALSE(task.IsCompleted());  // waiting for the queued resumption
    RunQueued();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "ok 8");
}

TEST_F(Tasks, RejectionsBecomeExceptionsInsideTheTask) {
    Promise<int> input;
    auto task = Describe(input);
    input.Reject(KVException("denied", KVStatusCode::ERROR_OPERATION));
    // No poster is set in this test, so Reject resumes both coroutines before it returns and the
    // task can be checked at once.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "caught denied");
    EXPECT_TRUE(unhandled.empty());
}

// The shared_ptr from lock() is dereferenced without a check, so the holder must still be alive
// when this is called. The caller gets a copy of the promise.
Promise<int> Fetch(const std::weak_ptr<Promise<int>>& holder) { return *holder.lock(); }

Task<void> WaitOnFetch(std::weak_ptr<Promise<int>> holder, std::shared_ptr<int> keep) {
    // The coroutine's parameter is only a weak_ptr, so it does not keep the holder alive, while
    // `keep` sits in the frame and shows how long that frame lives.
    co_await Fetch(holder);
    (void)keep;
}

TEST_F(Tasks, AbandonedWaitIsReleasedWithoutLeaking) {
    std::weak_ptr<int> alive;
    {
        auto holder = std::make_shared<Promise<int>>();
        auto marker = std::make_shared<int>(1);
        alive = marker;
        auto task = WaitOnFetch(holder, marker);
        // After this the copy in the coroutine frame is the only owner, so `alive` expires exactly
        // when the frame is destroyed.
        marker.reset();
        EXPECT_FALSE(alive.expired());
        EXPECT_FALSE(task.IsCompleted());
    }
    // Dropping the unsettled promise destroys the waiting coroutine and what it held.
    EXPECT_TRUE(alive.expired());
}

Task<int> Reads(std::weak_ptr<Promise<int>> holder) { co_return co_await Fetch(holder); }

// Holds the task it awaits as a parameter: its frame and that task's continuation keep each other.
Task<void> ReportOn(Task<int> load, std::shared_ptr<int> keep) {
    co_await load;
    (void)keep;
}

TEST_F(Tasks, AnAbandonedChainOfTasksIsFreedAndReadsAsCancelled) {
    // Counted first and compared relatively, so coroutines that were already alive do not disturb
    // the result.
    const long before = LiveTaskCoroutines();
    std::weak_ptr<int> alive;
    bool continued = false;
    // Declared outside the block so that the abandoned task can still be asked for its state after
    // the promise is gone.
    std::optional<Task<int>> inner;
    {
        auto holder = std::make_shared<Promise<int>>();
        auto marker = std::make_shared<int>(1);
        alive = marker;
        inner = Reads(holder);
        // The continuation holds the marker too, so `alive` can expire only when both this
        // callback and the frame of ReportOn have been released.
        inner->ContinueWith([&continued, marker](const Task<int>&) { continued = true; });
        auto outer = ReportOn(*inner, marker);
        marker.reset();
        // The two extra frames are those of Reads and ReportOn, each suspended on its await.
        EXPECT_EQ(LiveTaskCoroutines(), before + 2);
    }
    // The promise went unsettled: both frames, and what the waiting ones held, are gone.
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(LiveTaskCoroutines(), before);
    EXPECT_TRUE(inner->IsCanceled());
    EXPECT_FALSE(continued) << "what waits on an abandoned task is dropped, not run";
}

// One row of the table. `make` is a function so that the task is created when the test runs, and
// not during static initialization when the rows are registered.
struct ToPromiseCase {
    const char* name;
    std::function<Task<int>()> make;
    const char* description;
    bool resolved;
    KVStatusCode code;  // UNDEFINED: rejected with the task's own error, not a KVException
    const char* message;
};

class ToPromiseTable : public PromiseFixture, public testing::WithParamInterface<ToPromiseCase> {};

TEST_P(ToPromiseTable, MapsTaskEndToPromiseOutcome) {
    const auto& c = GetParam();
    Promise<int> gate;
    int value = -1;
    std::exception_ptr error;
    auto task = c.make();
    auto promise = Extensions::ToPromise(task, c.description);
    // Each task in the table has already ended, so one of the two handlers has run by the time
    // this statement is over. The Catch also keeps the rejection from being reported as unhandled.
    promise.Then([&](int v) { value = v; }).Catch([&](std::exception_ptr e) { error = e; });
    if (c.resolved) {
        EXPECT_EQ(value, 7);
        EXPECT_FALSE(error);
        EXPECT_EQ(LastRecord().Message, "Task completed. Converting to promise.");
        EXPECT_EQ(LastRecord().Level, LogLevel::Verbose);
        return;
    }
    // Stops here when no error arrived, because rethrowing a null exception_ptr is undefined.
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(MessageOf(error), c.message);
    try {
        // KVException has to be caught before std::exception, its base; landing in the second
        // branch therefore means the task's own error was passed through unchanged.
        std::rethrow_exception(error);
    } catch (const KVException& e) {
        EXPECT_EQ(e.ErrorCode(), c.code) << c.name;
    } catch (const std::exception&) {
        EXPECT_EQ(c.code, KVStatusCode::UNDEFINED) << c.name << ": expected a KVException";
    }
}

// Cancellation gives the same code and wording whether the task was created cancelled or a
// TaskCanceledException escaped its body, and the description appears in brackets only when it is
// not empty. For the storage error, ": iostream error" is added by the standard library, which
// appends the text of the default error code, so that wording depends on the library in use.
INSTANTIATE_TEST_SUITE_P(
    Table, ToPromiseTable,
    testing::Values(
        ToPromiseCase{"success", [] { return Task<int>::FromResult(7); }, "", true, KVStatusCode::OK, ""},
        ToPromiseCase{"cancelled with description", [] { return Task<int>::FromCanceled(); }, "load level", false,
                      KVStatusCode::OPERATION_CANCELLED, "The task [load level] has been cancelled"},
        ToPromiseCase{"cancelled without description", [] { return Task<int>::FromCanceled(); }, "", false,
                      KVStatusCode::OPERATION_CANCELLED, "The task has been cancelled"},
        ToPromiseCase{"cancelled from inside a coroutine",
                      [] { return FailsWith(std::make_exception_ptr(TaskCanceledException())); }, "c", false,
                      KVStatusCode::OPERATION_CANCELLED, "The task [c] has been cancelled"},
        ToPromiseCase{"storage error kept as is",
                      [] { return FailsWith(std::make_exception_ptr(std::ios_base::failure("disk full"))); }, "save",
                      false, KVStatusCode::UNDEFINED, "disk full: iostream error"},
        ToPromiseCase{
            "KVException kept with its code",
            [] { return FailsWith(std::make_exception_ptr(KVException("no net", KVStatusCode::ERROR_NO_INTERNET))); },
            "", false, KVStatusCode::ERROR_NO_INTERNET, "no net"}));

TEST_F(Tasks, ToPromiseWaitsForARunningTask) {
    Promise<int> gate;
    auto promise = Extensions::ToPromise(Twice(gate));
    EXPECT_TRUE(promise.IsPending());
    gate.Resolve(5);
    int value = 0;
    promise.Then([&](int v) { value = v; });
    EXPECT_EQ(value, 10);

    Promise<void> voidGate;
    // The promise is a parameter and not a capture: the lambda is a temporary that is gone after
    // this statement, while parameters are kept in the coroutine frame.
    auto voidTask = [](Promise<void> g) -> Task<void> { co_await g; }(voidGate);
    auto voidPromise = Extensions::ToPromise(voidTask, "void");
    voidGate.Resolve();
    EXPECT_TRUE(voidPromise.IsResolved());
}

TEST_F(Tasks, RunningTaskGivesAnInconsistentStateRejection) {
    Promise<int> gate;
    auto task = Twice(gate);
    Promise<int> target;
    // A running task has neither a result nor an error to pass on. TryRejectPromise still returns
    // true and rejects the target, with a message that names the state as inconsistent.
    EXPECT_TRUE(Extensions::TryRejectPromise(task, "", target));
    std::exception_ptr error;
    target.Catch([&](std::exception_ptr e) { error = e; });
    EXPECT_EQ(MessageOf(error), "The task failed with an inconsistent state");
    // `target` is already rejected and settling it again would throw, so the plain false also
    // shows that a successful task leaves the target alone.
    EXPECT_FALSE(Extensions::TryRejectPromise(Task<int>::FromResult(1), "", target));
    // Settling the gate lets the waiting task finish instead of being abandoned when the locals
    // go.
    gate.Resolve(0);
}

TEST_F(Tasks, RejectWithoutAPromiseDoesNothing) {
    Promise<int>* none = nullptr;
    // A null promise pointer is accepted and ignored, so callers need no check of their own.
    EXPECT_NO_THROW(Extensions::Reject(none, "x"));
    Promise<int> p;
    Extensions::Reject(&p, "failed");
    std::exception_ptr error;
    p.Catch([&](std::exception_ptr e) { error = e; });
    try {
        std::rethrow_exception(error);
    } catch (const KVException& e) {
        // Rejecting with plain text wraps it in a KVException, whose code is ERROR_OPERATION here.
        EXPECT_EQ(e.ErrorCode(), KVStatusCode::ERROR_OPERATION);
        EXPECT_STREQ(e.what(), "failed");
    }
}

}  // namespace

namespace {

Task<long> SumSettled(int count) {
    long sum = 0;
    // Each await yields 1, so the sum equals the number of awaits that went through.
    for (int i = 0; i < count; ++i) sum += co_await Promise<int>::Resolved(1);
    co_return sum;
}

TEST(TasksOnSettledPromises, ReadThemWithoutSuspending) {
    // Deep enough to overflow the stack if every await resumed from inside the previous one.
    auto task = SumSettled(200000);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 200000);
}

}  // namespace

namespace {

Task<std::thread::id> ResumeThreadAfter(Promise<int> gate) {
    co_await gate;
    // The id is read after the await, so the result names the thread that resumed the coroutine,
    // not the one that started it.
    co_return std::this_thread::get_id();
}

TEST(TasksAcrossThreads, PromiseHandlersRunWhereSettledAndTasksHopThroughThePoster) {
    std::mutex mutex;
    std::vector<MainThread::Work> queued;
    MainThread::SetPoster([&](MainThread::Work work) {
        // The poster is called on the worker that settles the gate, while the test thread later
        // reads the same vector.
        std::lock_guard lock(mutex);
        queued.push_back(std::move(work));
    });
    Promise<int> gate;
    std::thread::id handlerThread;
    gate.Then([&](int) { handlerThread = std::this_thread::get_id(); });
    auto task = ResumeThreadAfter(gate);

    std::thread worker([gate]() mutable { gate.Resolve(1); });
    // The id must be read before join, since a joined std::thread no longer reports the id of the
    // thread it ran.
    const auto workerId = worker.get_id();
    worker.join();
    // The plain handler ran directly on the worker, whereas the task has only had its resumption
    // queued and is still incomplete.
    EXPECT_EQ(handlerThread, workerId);
    EXPECT_FALSE(task.IsCompleted());

    std::vector<MainThread::Work> run;
    {
        std::lock_guard lock(mutex);
        // The work is taken out under the lock but run after its release; work that posted again
        // would otherwise block on this non-recursive mutex.
        run.swap(queued);
    }
    ASSERT_EQ(run.size(), 1u);
    run[0]();
    // The poster refers to locals of this test, so it is removed before they go out of scope.
    MainThread::SetPoster(nullptr);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), std::this_thread::get_id());
}

}  // namespace
