#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "framework/async/AsyncSteps.h"

namespace KVKit {

enum class AsyncRoutineState { Init = 0, Running = 1, Done = 2, Cancelled = 3, Error = 4 };

// A frame routine whose steps run on a background worker or on the main thread, as the body
// chooses by yielding JumpToMain or JumpBack; it starts in the background. Every other yield is
// honoured on the main thread, after which the body goes on where it yielded from. At most one
// step runs at a time; state and the pending yield are shared under the routine's lock.
// Background steps must not touch engine objects or main-thread services.
class AsyncRoutine : public std::enable_shared_from_this<AsyncRoutine> {
public:
    static const AsyncYield JumpToMain;
    static const AsyncYield JumpBack;

    explicit AsyncRoutine(AsyncSteps routine);

    // One engine step, on the main thread: whether the engine goes on with the routine.
    bool MoveNext();
    // Always fails: "Not support calling Reset() on iterator.".
    [[noreturn]] void Reset();
    // While running: ends the routine; a background step already running is not interrupted, and
    // its end does not bring the routine back.
    void Cancel();
    // A frame routine that ends once this routine is no longer running.
    Engine::Routine Wait();

    AsyncRoutineState State() const;
    std::exception_ptr Exception() const;
    // What the engine honours after the last MoveNext.
    const AsyncYield& Current() const { return current_; }

    // The frame routine that drives this one on its host.
    static Engine::Routine Drive(std::shared_ptr<AsyncRoutine> routine);

private:
    enum class RunningState {
        Init = 0,
        RunningAsync = 1,
        PendingYield = 2,
        ToBackground = 3,
        RunningSync = 4,
        CancellationRequested = 5,
        Done = 6,
        Error = 7
    };
    void GotoState(RunningState state);
    RunningState CurrentState() const;
    void RunStep();  // one step of the body, on whichever thread calls it

    mutable std::mutex lock_;
    AsyncSteps userRoutine;
    AsyncYield pendingUserRoutineCurrent;
    RunningState previousRunningState = RunningState::Init;
    RunningState runningState = RunningState::Init;
    std::exception_ptr exception_;
    AsyncYield current_;
};

}  // namespace KVKit
