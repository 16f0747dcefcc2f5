/*
 * Polls a condition from a frame-loop hook and ends a task when it holds. Run fills the shared
 * Impl, tests once inline, and hooks a Poller into the current runtime only if that test left the
 * wait open. OnCompleted puts awaiting code into the same Impl, where a later Step finds it and
 * runs it before finishing the task.
 */
#include "framework/async/ConditionalAwaiter.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/log/LogManagement.h"

namespace KVKit::AsyncTools {

struct ConditionalAwaiter::Impl {
    IsDoneCheck isDoneCheck;
    std::function<void()> continuation;
    int doneCheckDelay = 100;
    CancellationToken token;
    bool finished = false;
};

namespace {

using VoidState = Task<void>::State;

// One running poll: tests the condition on the frame loop when its time has come. Dropped with
// its frame loop; a continuation still stored then (the awaiting coroutine) is freed with it.
struct Poller {
    std::shared_ptr<ConditionalAwaiter::Impl> impl;
    std::shared_ptr<VoidState> state;
    double next = 0.0;
    int hook = 0;

    ~Poller() {
        // The stored continuation can own a coroutine whose frame holds this awaiter, and with it
        // Impl; moving it into a local breaks that cycle.
        if (!impl->finished) auto dropped = std::move(impl->continuation);
    }

    // One test; true when the poll has ended.
    bool Step() {
        try {
            if (!impl->isDoneCheck()) {
                if (!impl->token.IsCancellationRequested()) return false;
                throw TaskCanceledException();
            }
            // Cancellation wins over success: a condition that holds under a cancelled token still
            // ends the task as Canceled.
            if (impl->token.IsCancellationRequested()) throw TaskCanceledException();
            impl->finished = true;
            // Taken out before the call, so a continuation that stores a new one does not destroy
            // the function being run.
            auto continuation = std::move(impl->continuation);
            impl->continuation = nullptr;
            if (continuation) continuation();
            state->Finish(TaskStatus::RanToCompletion, std::monostate{}, nullptr, state);
        } catch (...) {
            impl->finished = true;
            // A cancelled or failed wait never resumes its awaiting code; that code is freed.
            auto dropped = std::move(impl->continuation);
            impl->continuation = nullptr;
            state->FinishWithCurrentException(state);
        }
        return true;
    }
};

// Frames step real time in floating point; a poll due within this margin counts as due.
constexpr double kDueMargin = 1e-6;

}  // namespace

ConditionalAwaiter::ConditionalAwaiter() : impl_(std::make_shared<Impl>()) {}

ConditionalAwaiter::ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay) : ConditionalAwaiter() {
    Run(std::move(isDoneCheck), CancellationToken::None(), doneCheckDelay);
}

Task<void> ConditionalAwaiter::Run(IsDoneCheck isDoneCheck, CancellationToken token, int doneCheckDelay) {
    impl_->isDoneCheck = std::move(isDoneCheck);
    impl_->token = std::move(token);
    impl_->doneCheckDelay = doneCheckDelay;
    impl_->finished = false;
    auto state = std::make_shared<VoidState>();
    Task<void> task(state);

    auto poller = std::make_shared<Poller>();
    poller->impl = impl_;
    poller->state = state;
    if (!impl_->isDoneCheck) {
        impl_->finished = true;
        state->Finish(TaskStatus::Faulted, std::nullopt,
                      std::make_exception_ptr(InvalidOperationException("ConditionalAwaiter needs a condition")),
                      state);
        return task;
    }
    // A wait that ends on this first test needs no frame loop.
    if (poller->Step()) return task;

    auto* runtime = Engine::Runtime::Current();
    if (!runtime) {
        impl_->finished = true;
        LogManagement::LogError("ConditionalAwaiter", "No frame loop runs to poll the condition");
        state->Finish(TaskStatus::Faulted, std::nullopt,
                      std::make_exception_ptr(InvalidOperationException("No frame loop runs to poll the condition")),
                      state);
        return task;
    }
    // Milliseconds to seconds, with negatives clamped: 250 gives 0.25 and -5 gives 0.
    const double delay = std::max(0, doneCheckDelay) / 1000.0;
    poller->next = Engine::Time::realtimeSinceStartup + delay;
    // The hook owns the Poller and reads its id through it, since the id is known only after
    // AddPollHook returns.
    poller->hook = runtime->AddPollHook([poller, runtime, delay] {
        // With next at 10.1, a clock of 10.0999995 already counts, as the sum is 10.1000005.
        if (Engine::Time::realtimeSinceStartup + kDueMargin < poller->next) return;
        if (poller->Step())
            runtime->RemoveHook(poller->hook);
        else
            poller->next = Engine::Time::realtimeSinceStartup + delay;
    });
    return task;
}

// Calls the condition afresh instead of reading finished, so whatever the condition throws reaches
// the caller.
bool ConditionalAwaiter::IsCompleted() const { return impl_->isDoneCheck && impl_->isDoneCheck(); }

void ConditionalAwaiter::OnCompleted(std::function<void()> continuation) {
    if (IsCompleted()) {
        if (continuation) continuation();
        return;
    }
    impl_->continuation = std::move(continuation);
}

void ConditionalAwaiter::await_suspend(std::coroutine_handle<> handle) {
    // std::function needs a copyable callable, hence the shared Resumer; dropping its last copy
    // unresumed destroys the coroutine.
    auto resumer = std::make_shared<TaskDetail::Resumer>(handle);
    OnCompleted([resumer] { resumer->Resume(); });
}

}  // namespace KVKit::AsyncTools
