/*
 * Runs a coroutine body step by step, either on one background thread or on the main thread. The
 * engine drives it through Drive, which calls MoveNext once per wait; MoveNext is a state machine
 * that queues a step, runs one itself or hands a wait to the engine. RunStep advances the body and
 * records its yield, end or error, which the next MoveNext picks up. The states are shared between
 * both threads under lock_, which is not recursive, so GotoState must be called without holding
 * it.
 */
#include "framework/async/AsyncRoutine.h"

#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <thread>

#include "engine/core/Debug.h"

namespace KVKit {
namespace {

// The background worker the routines' steps run on: one thread, started on first use and joined
// when the process ends.
class BackgroundWorker {
public:
    static BackgroundWorker& Get() {
        static BackgroundWorker worker;
        return worker;
    }
    void Queue(std::function<void()> work) {
        {
            std::lock_guard guard(mutex_);
            queue_.push_back(std::move(work));
        }
        // Notifies after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        wake_.notify_one();
    }
    // Joins only after Run has drained the queue, so process exit waits for steps already queued.
    ~BackgroundWorker() {
        {
            std::lock_guard guard(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    BackgroundWorker() : thread_([this] { Run(); }) {}
    void Run() {
        std::unique_lock guard(mutex_);
        while (true) {
            wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue here means the worker is stopping. With work left it goes on, even
            // after stopping_ is set.
            if (queue_.empty()) return;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            // The lock is dropped while the work runs, so other threads can queue more in the
            // meantime.
            guard.unlock();
            work();
            guard.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    // Must stay the last member: the thread starts in the constructor and uses the mutex, the
    // condition variable, the queue and the flag, which therefore have to be initialised before
    // it.
    std::thread thread_;
};

}  // namespace

const AsyncYield AsyncRoutine::JumpToMain{AsyncYield::Kind::JumpToMain, 0.0f, {}};
const AsyncYield AsyncRoutine::JumpBack{AsyncYield::Kind::JumpBack, 0.0f, {}};

AsyncRoutine::AsyncRoutine(AsyncSteps routine) : userRoutine(std::move(routine)) {}

void AsyncRoutine::GotoState(RunningState state) {
    std::lock_guard guard(lock_);
    // Returning early keeps previousRunningState from being overwritten with the current state;
    // MoveNext needs it to know where a yield came from.
    if (state == runningState) return;
    // Cancelled, done and failed are final: a step that ends after a cancel changes nothing.
    if (runningState == RunningState::CancellationRequested || runningState == RunningState::Done ||
        runningState == RunningState::Error)
        return;
    previousRunningState = runningState;
    runningState = state;
}

AsyncRoutine::RunningState AsyncRoutine::CurrentState() const {
    std::lock_guard guard(lock_);
    return runningState;
}

AsyncRoutineState AsyncRoutine::State() const {
    switch (CurrentState()) {
        case RunningState::Init:
            return AsyncRoutineState::Init;
        case RunningState::CancellationRequested:
            return AsyncRoutineState::Cancelled;
        case RunningState::Done:
            return AsyncRoutineState::Done;
        case RunningState::Error:
            return AsyncRoutineState::Error;
        // Covers RunningAsync, PendingYield, ToBackground and RunningSync, which callers see as
        // one state.
        default:
            return AsyncRoutineState::Running;
    }
}

std::exception_ptr AsyncRoutine::Exception() const {
    std::lock_guard guard(lock_);
    return exception_;
}

void AsyncRoutine::Reset() { throw std::logic_error("Not support calling Reset() on iterator."); }

void AsyncRoutine::Cancel() {
    std::lock_guard guard(lock_);
    switch (runningState) {
        case RunningState::RunningAsync:
        case RunningState::PendingYield:
        case RunningState::ToBackground:
        case RunningState::RunningSync:
            previousRunningState = runningState;
            runningState = RunningState::CancellationRequested;
            break;
        // In Init the call has no effect, and a later MoveNext still starts the body. Final states
        // stay as they are.
        default:
            break;
    }
}

// Catches everything, because an exception leaving the worker thread would terminate the process.
void AsyncRoutine::RunStep() {
    try {
        const bool yielded = userRoutine.Advance();
        if (yielded) {
            {
                // The yield is stored before the state changes, so a main thread that sees
                // PendingYield also finds the value.
                std::lock_guard guard(lock_);
                pendingUserRoutineCurrent = userRoutine.Current();
            }
            GotoState(RunningState::PendingYield);
        } else {
            GotoState(RunningState::Done);
        }
    } catch (const std::exception& e) {
        {
            // Stored before the state becomes Error, so whoever sees Error can read the exception.
            std::lock_guard guard(lock_);
            exception_ = std::current_exception();
        }
        Engine::Debug::LogError(std::string(e.what()) + "\n");
        GotoState(RunningState::Error);
    } catch (...) {
        {
            std::lock_guard guard(lock_);
            exception_ = std::current_exception();
        }
        Engine::Debug::LogError("unknown error\n");
        GotoState(RunningState::Error);
    }
}

bool AsyncRoutine::MoveNext() {
    if (!userRoutine) return false;
    // Reset on each call, so while a background step is running the driver waits one frame instead
    // of repeating the last wait.
    current_ = AsyncYield::Nothing();
    while (true) {
        switch (CurrentState()) {
            case RunningState::Init:
                GotoState(RunningState::ToBackground);
                break;
            case RunningState::ToBackground: {
                GotoState(RunningState::RunningAsync);
                // The captured pointer keeps the routine alive until the step has ended, even if
                // the driver is gone.
                BackgroundWorker::Get().Queue([self = shared_from_this()] { self->RunStep(); });
                return true;
            }
            case RunningState::RunningAsync:
                return true;
            case RunningState::PendingYield: {
                AsyncYield pending;
                RunningState previous;
                {
                    std::lock_guard guard(lock_);
                    pending = pendingUserRoutineCurrent;
                    previous = previousRunningState;
                }
                if (pending.kind == AsyncYield::Kind::JumpBack) {
                    GotoState(RunningState::ToBackground);
                    break;
                }
                if (pending.kind == AsyncYield::Kind::JumpToMain) {
                    GotoState(RunningState::RunningSync);
                    break;
                }
                current_ = std::move(pending);
                // After the engine honoured the value, the body goes on where it yielded from.
                std::lock_guard guard(lock_);
                // The state stays PendingYield and the yield is replaced by a marker for the next
                // call. Example: a background step yields Seconds 2; this call returns that wait,
                // and the next one finds JumpBack and queues the following step.
                pendingUserRoutineCurrent = previous == RunningState::RunningAsync ? JumpBack : JumpToMain;
                return true;
            }
            case RunningState::RunningSync:
                // Stays in the loop after the step, so a JumpToMain yielded on the main thread
                // continues without losing a frame.
                RunStep();
                break;
            case RunningState::CancellationRequested:
            case RunningState::Done:
            case RunningState::Error:
                return false;
        }
    }
}

Engine::Routine AsyncRoutine::Wait() {
    auto self = shared_from_this();
    while (true) {
        const auto state = CurrentState();
        // Init counts as not running, so waiting on a routine that has not started ends at once.
        if (state == RunningState::Init || state == RunningState::CancellationRequested ||
            state == RunningState::Done || state == RunningState::Error)
            co_return;
        co_await Engine::NextFrame();
    }
}

// Takes the pointer by value, so the coroutine's frame owns a share and keeps the routine alive
// across waits.
Engine::Routine AsyncRoutine::Drive(std::shared_ptr<AsyncRoutine> routine) {
    while (routine->MoveNext()) {
        // The reference stays valid during the wait, since current_ changes only in the next
        // MoveNext.
        const AsyncYield& value = routine->Current();
        switch (value.kind) {
            case AsyncYield::Kind::EndOfFrame:
                co_await Engine::EndOfFrame();
                break;
            case AsyncYield::Kind::Seconds:
                co_await Engine::WaitForSeconds(value.seconds);
                break;
            case AsyncYield::Kind::SecondsRealtime:
                co_await Engine::WaitForSecondsRealtime(value.seconds);
                break;
            case AsyncYield::Kind::Until:
                co_await Engine::WaitUntil(value.condition);
                break;
            default:
                co_await Engine::NextFrame();
                break;
        }
    }
}

}  // namespace KVKit
