#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "framework/async/CancellationToken.h"
#include "framework/async/Task.h"

namespace KVKit::AsyncTools {

// An awaitable that polls a condition every doneCheckDelay milliseconds of real time on the
// frame loop (the main thread) and resumes the awaiting code when it holds. Copies share one
// wait. A wait whose frame loop ends first is dropped together with the code awaiting it.
class ConditionalAwaiter {
public:
    using IsDoneCheck = std::function<bool()>;

    // Does nothing; the caller then calls Run and awaits its task.
    ConditionalAwaiter();
    // Starts polling at once (Run with a token that is never cancelled; its task is dropped).
    ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay);

    // Tests the condition at once, then every doneCheckDelay ms; the task ends when it holds (after
    // the stored continuation ran), ends cancelled when the token is cancelled, and fails with an
    // error thrown by the condition or the continuation.
    Task<void> Run(IsDoneCheck isDoneCheck, CancellationToken token, int doneCheckDelay);

    bool IsCompleted() const;
    // Runs the continuation now when the condition holds; otherwise stores it for the poll,
    // replacing one stored before.
    void OnCompleted(std::function<void()> continuation);
    void GetResult() const {}
    ConditionalAwaiter& GetAwaiter() { return *this; }

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const {}

    // The state the copies share.
    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace KVKit::AsyncTools
