#pragma once
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

class Behaviour;
class Routine;

namespace Detail {

enum class RoutineWait { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Condition, Child, EndOfAnyFrame };

// The frame loop's record of one started routine.
struct RoutineState {
    std::coroutine_handle<> handle;
    Behaviour* host = nullptr;
    RoutineWait wait = RoutineWait::None;
    int readyFrame = 0;     // first frame in which a frame, time or condition wait may end
    double wakeTime = 0.0;  // for time waits, on the matching clock
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> child;  // the nested routine this one awaits
    RoutineState* parent = nullptr;
    bool childStarted = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Implemented by the frame loop (Runtime.cpp).
void SuspendFor(RoutineState& state, RoutineWait wait, double seconds, std::function<bool()> condition);
void SuspendForChild(RoutineState& state, std::coroutine_handle<> child);

}  // namespace Detail

// A handle to a started routine: lets its starter stop it, ask whether it still runs, or
// co_await its end. It never keeps the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Runtime;
    std::weak_ptr<Detail::RoutineState> state_;
};

// co_await Engine::NextFrame(): resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::NextFrame, 0.0, {});
    }
    void await_resume() const noexcept {}
};

// co_await Engine::EndOfFrame(): resumes at the end of the current frame, after rendering
// (at the end of the next frame when already past that point).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::EndOfFrame, 0.0, {});
    }
    void await_resume() const noexcept {}
};

// co_await Engine::EndOfAnyFrame(): as EndOfFrame, but it does not ask the real loop for a frame:
// it resumes at the end of whichever frame comes next, however late (for a routine that follows
// the frames without needing them, such as a timer that asks for the time it is due).
struct EndOfAnyFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::EndOfAnyFrame, 0.0, {});
    }
    void await_resume() const noexcept {}
};

// co_await Engine::WaitForSeconds(s): resumes, after Update, in the first later frame in which
// at least s seconds of scaled time (Time::time) have passed. A time scale of 0 holds it.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::ScaledTime, seconds, {});
    }
    void await_resume() const noexcept {}
};

// As WaitForSeconds, on unscaled time: the time scale does not affect it.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::RealTime, seconds, {});
    }
    void await_resume() const noexcept {}
};

// co_await Engine::WaitUntil(condition): goes on at once when the condition already holds;
// otherwise it is tested once per frame, after Update, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::Condition, 0.0, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// As WaitUntil, going on once the condition is false.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition || !condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::Condition, 0.0,
                           [c = std::move(condition)] { return !c(); });
    }
    void await_resume() const noexcept {}
};

// Anything that reports its own completion: an `IsDone()` method or an `isDone` member.
template <class T>
concept DoneReporting = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
}
|| requires(const T& t) {
    { t.isDone } -> std::convertible_to<bool>;
};

template <DoneReporting T>
bool IsOperationDone(const T& t) {
    if constexpr (requires { t.IsDone(); })
        return t.IsDone();
    else
        return t.isDone;
}

// co_await of a shared operation: goes on at once when it is already done (or null), otherwise
// tests it once per frame after Update.
template <DoneReporting T>
struct OperationAwaiter {
    std::shared_ptr<T> operation;
    bool await_ready() const { return !operation || IsOperationDone(*operation); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::Condition, 0.0,
                           [op = operation] { return IsOperationDone(*op); });
    }
    void await_resume() const noexcept {}
};

// A coroutine hosted by a behaviour (see Behaviour::StartRoutine). Inside it, co_await one of the
// waits above, another Routine (run nested, resumed when it ends), a RoutineHandle (resumed when
// that routine ends) or a std::shared_ptr to an operation (resumed when it is done).
// Until it is started the Routine owns its coroutine frame; afterwards the frame loop does, and
// frees it when the routine ends, is stopped, or its host is destroyed or deactivated.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Detail::RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        template <class A>
        requires requires(A& a) { a.await_ready(); }
        A&& await_transform(A&& awaiter) noexcept { return std::forward<A>(awaiter); }
        auto await_transform(Routine&& nested);
        auto await_transform(const RoutineHandle& handle);
        template <DoneReporting T>
        OperationAwaiter<T> await_transform(const std::shared_ptr<T>& operation) {
            return {operation};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to the frame loop.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

struct RoutineHandleAwaiter {
    RoutineHandle target;
    bool await_ready() const { return !target.IsRunning(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::SuspendFor(*h.promise().state, Detail::RoutineWait::Condition, 0.0,
                           [t = target] { return !t.IsRunning(); });
    }
    void await_resume() const noexcept {}
};

struct NestedRoutineAwaiter {
    Routine nested;
    bool await_ready() const noexcept { return !nested.Valid(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::SuspendForChild(*h.promise().state, nested.Release());
    }
    void await_resume() const noexcept {}
};

inline auto Routine::promise_type::await_transform(Routine&& nested) { return NestedRoutineAwaiter{std::move(nested)}; }

inline auto Routine::promise_type::await_transform(const RoutineHandle& handle) { return RoutineHandleAwaiter{handle}; }

}  // namespace Engine
