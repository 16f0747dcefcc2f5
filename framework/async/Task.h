#pragma once
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "framework/async/MainThread.h"
#include "framework/async/Promise.h"
#include "framework/errors/InvalidOperationException.h"

namespace KVKit {

enum class TaskStatus { Running, RanToCompletion, Canceled, Faulted };

// Thrown inside a task to end it as cancelled rather than faulted.
class TaskCanceledException : public std::runtime_error {
public:
    TaskCanceledException() : std::runtime_error("A task was canceled.") {}
    using std::runtime_error::runtime_error;
};

template <class T>
class Task;

namespace TaskDetail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct State {
    std::mutex mutex;
    TaskStatus status = TaskStatus::Running;
    std::optional<Stored<T>> result;
    std::exception_ptr error;
    std::vector<std::function<void(const std::shared_ptr<State>&)>> continuations;

    void Finish(TaskStatus end, std::optional<Stored<T>> value, std::exception_ptr failure,
                const std::shared_ptr<State>& self) {
        std::vector<std::function<void(const std::shared_ptr<State>&)>> pending;
        {
            std::lock_guard lock(mutex);
            if (status != TaskStatus::Running) throw InvalidOperationException("Task has already ended");
            status = end;
            result = std::move(value);
            error = std::move(failure);
            pending.swap(continuations);
        }
        for (auto& continuation : pending) continuation(self);
    }

    // The coroutine was destroyed before it ended (what it awaited was dropped unsettled, as when
    // the game stops during a load): the task reads as cancelled, and what waits on it is dropped
    // unrun, as for a promise dropped unsettled. Dropping a waiting coroutine destroys it in turn,
    // so a chain of awaits, and any cycle through a task's continuations, is freed.
    void Abandon() {
        std::vector<std::function<void(const std::shared_ptr<State>&)>> dropped;
        {
            std::lock_guard lock(mutex);
            if (status != TaskStatus::Running) return;
            status = TaskStatus::Canceled;
            error = std::make_exception_ptr(TaskCanceledException("The task's coroutine ended before it finished."));
            dropped.swap(continuations);
        }
    }

    void FinishWithCurrentException(const std::shared_ptr<State>& self) {
        auto failure = std::current_exception();
        try {
            std::rethrow_exception(failure);
        } catch (const TaskCanceledException&) {
            Finish(TaskStatus::Canceled, std::nullopt, failure, self);
        } catch (...) {
            Finish(TaskStatus::Faulted, std::nullopt, failure, self);
        }
    }
};

// Owns a suspended coroutine until it is resumed; a coroutine that can never be resumed
// (what it waited for was dropped unsettled) is destroyed instead of leaking.
class Resumer {
public:
    explicit Resumer(std::coroutine_handle<> handle) : handle_(handle) {}
    Resumer(const Resumer&) = delete;
    Resumer& operator=(const Resumer&) = delete;
    ~Resumer() {
        if (handle_) handle_.destroy();
    }
    void Resume() {
        auto handle = std::exchange(handle_, nullptr);
        if (handle) handle.resume();
    }

private:
    std::coroutine_handle<> handle_;
};

template <class T>
struct Outcome {
    std::optional<Stored<T>> value;
    std::exception_ptr error;
};

// Counts the task coroutines alive: a stopped game or test that leaves one behind leaks its frame.
inline std::atomic<long> liveFrames{0};

// A task coroutine's frame: counted while alive, and its task abandoned when destroyed unended.
template <class T>
struct FrameBase {
    std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
    FrameBase() { ++liveFrames; }
    FrameBase(const FrameBase&) = delete;
    FrameBase& operator=(const FrameBase&) = delete;
    ~FrameBase() {
        state->Abandon();
        --liveFrames;
    }
};

template <class T>
struct PromiseBase : FrameBase<T> {
    void return_value(Stored<T> value) {
        this->state->Finish(TaskStatus::RanToCompletion, std::move(value), nullptr, this->state);
    }
};

template <>
struct PromiseBase<void> : FrameBase<void> {
    void return_void() { state->Finish(TaskStatus::RanToCompletion, std::monostate{}, nullptr, state); }
};

// Waits for a promise inside a task; the task goes on through MainThread::Post.
template <class T>
struct PromiseAwaiter {
    Promise<T> promise;
    std::shared_ptr<Outcome<T>> outcome = std::make_shared<Outcome<T>>();

    // A promise settled already is read at once, without suspending (and without deepening the
    // stack when a loop awaits many settled promises).
    bool await_ready() {
        if (promise.IsPending()) return false;
        auto slot = outcome;
        if constexpr (std::is_void_v<T>) {
            promise.Then([slot] { slot->value = std::monostate{}; }).Catch([slot](std::exception_ptr error) {
                slot->error = error;
            });
        } else {
            promise.Then([slot](const T& value) { slot->value = value; }).Catch([slot](std::exception_ptr error) {
                slot->error = error;
            });
        }
        promise = Promise<T>();
        return true;
    }
    void await_suspend(std::coroutine_handle<> handle) {
        auto resumer = std::make_shared<Resumer>(handle);
        auto slot = outcome;
        auto post = [resumer] { MainThread::Post([resumer] { resumer->Resume(); }); };
        // Moved to the stack: the coroutine frame must not keep the promise alive (if everyone else
        // drops it unsettled, the frame goes with it), and a settled promise resumes the coroutine
        // at once, which may end it and free this awaiter.
        Promise<T> awaited = std::move(promise);
        if constexpr (std::is_void_v<T>) {
            awaited
                .Then([slot, post] {
                    slot->value = std::monostate{};
                    post();
                })
                .Catch([slot, post](std::exception_ptr error) {
                    // Only the awaited promise's own rejection is taken here; a throw from post() is not.
                    if (!slot->value) {
                        slot->error = error;
                        post();
                    }
                });
        } else {
            awaited
                .Then([slot, post](const T& value) {
                    slot->value = value;
                    post();
                })
                .Catch([slot, post](std::exception_ptr error) {
                    if (!slot->value) {
                        slot->error = error;
                        post();
                    }
                });
        }
    }
    T await_resume() {
        if (outcome->error) std::rethrow_exception(outcome->error);
        if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
    }
};

}  // namespace TaskDetail

// The task coroutines alive in the process (tests: none may outlive a stopped game).
inline long LiveTaskCoroutines() { return TaskDetail::liveFrames.load(); }

// A game task: a C++20 coroutine that starts at once and ends with a result, an error (faulted)
// or a TaskCanceledException (cancelled). Awaiting a task or a promise inside a task resumes it
// through MainThread::Post. Copies share one state.
// A coroutine waiting on something that is dropped unsettled is destroyed with its locals, and
// its task is abandoned: it reads as cancelled and the coroutines awaiting it are destroyed in
// turn (also one that holds the task, say as a by-value parameter). A coroutine that holds an
// unsettled promise it awaits still keeps its own wait alive.

template <class T = void>
class Task {
public:
    using ValueType = T;
    using State = TaskDetail::State<T>;
    using Stored = TaskDetail::Stored<T>;

    struct promise_type : TaskDetail::PromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void unhandled_exception() { this->state->FinishWithCurrentException(this->state); }
    };

    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    static Task FromResult(Stored value = {}) {
        auto state = std::make_shared<State>();
        state->Finish(TaskStatus::RanToCompletion, std::move(value), nullptr, state);
        return Task(state);
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->Finish(TaskStatus::Faulted, std::nullopt, std::move(error), state);
        return Task(state);
    }
    static Task FromCanceled() {
        auto state = std::make_shared<State>();
        state->Finish(TaskStatus::Canceled, std::nullopt, std::make_exception_ptr(TaskCanceledException()), state);
        return Task(state);
    }

    TaskStatus Status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    // The error of a faulted or cancelled task; null otherwise.
    std::exception_ptr Exception() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    // The result of a completed task; rethrows the error of a failed one.
    const Stored& Result() const {
        std::lock_guard lock(state_->mutex);
        if (state_->status == TaskStatus::Running) throw InvalidOperationException("Task has not ended");
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_->result;
    }

    // Runs f with this task once it has ended (at once when it already has), on the ending thread.
    void ContinueWith(std::function<void(const Task&)> f) const {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Running) {
                state_->continuations.push_back([f = std::move(f)](const std::shared_ptr<State>& s) { f(Task(s)); });
                return;
            }
        }
        f(*this);
    }

    struct Awaiter {
        Task task;
        std::shared_ptr<TaskDetail::Outcome<T>> outcome = std::make_shared<TaskDetail::Outcome<T>>();
        bool ready = false;

        bool await_ready() {
            ready = task.IsCompleted();
            return ready;
        }
        void await_suspend(std::coroutine_handle<> handle) {
            auto resumer = std::make_shared<TaskDetail::Resumer>(handle);
            auto slot = outcome;
            // Moved to the stack first: the continuation may resume (and end) the coroutine at once.
            Task awaited(std::move(task));
            awaited.ContinueWith([slot, resumer](const Task& ended) {
                {
                    std::lock_guard lock(ended.state_->mutex);
                    slot->value = ended.state_->result;
                    slot->error = ended.state_->error;
                }
                MainThread::Post([resumer] { resumer->Resume(); });
            });
        }
        T await_resume() {
            if (ready) {
                std::lock_guard lock(task.state_->mutex);
                if (task.state_->error) std::rethrow_exception(task.state_->error);
                if constexpr (!std::is_void_v<T>)
                    return *task.state_->result;
                else
                    return;
            }
            if (outcome->error) std::rethrow_exception(outcome->error);
            if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
        }
    };
    Awaiter operator co_await() const& { return Awaiter{*this}; }
    // A temporary task gives its state to the awaiter, which lets go of it once subscribed, so a
    // waiting coroutine does not keep alive what it waits for.
    Awaiter operator co_await() && { return Awaiter{std::move(*this)}; }

private:
    template <class>
    friend class Task;
    std::shared_ptr<State> state_;
};

// co_await on a promise inside a task.
template <class T>
TaskDetail::PromiseAwaiter<T> operator co_await(Promise<T> promise) {
    return TaskDetail::PromiseAwaiter<T>{std::move(promise)};
}

}  // namespace KVKit
