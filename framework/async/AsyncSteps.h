#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace KVKit {

// What a background-capable routine yields: a marker that moves it between the thread pool and
// the main thread, or an engine wait honoured on the main thread (Nothing: one frame).
struct AsyncYield {
    enum class Kind { Nothing, JumpToMain, JumpBack, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until };
    Kind kind = Kind::Nothing;
    float seconds = 0.0f;
    std::function<bool()> condition;

    static AsyncYield Nothing() { return {}; }
    static AsyncYield NextFrame() { return {Kind::NextFrame, 0.0f, {}}; }
    static AsyncYield EndOfFrame() { return {Kind::EndOfFrame, 0.0f, {}}; }
    static AsyncYield WaitForSeconds(float s) { return {Kind::Seconds, s, {}}; }
    static AsyncYield WaitForSecondsRealtime(float s) { return {Kind::SecondsRealtime, s, {}}; }
    static AsyncYield WaitUntil(std::function<bool()> c) { return {Kind::Until, 0.0f, std::move(c)}; }
    bool IsMarker() const { return kind == Kind::JumpToMain || kind == Kind::JumpBack; }
};

// The body of an AsyncRoutine: a coroutine that co_yields AsyncYield values.
class AsyncSteps {
public:
    struct promise_type {
        AsyncYield current;
        std::exception_ptr error;
        AsyncSteps get_return_object() { return AsyncSteps(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(AsyncYield value) {
            current = std::move(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    AsyncSteps() = default;
    AsyncSteps(AsyncSteps&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    AsyncSteps& operator=(AsyncSteps&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~AsyncSteps() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Runs to the next yield: true with Current() set, false at the end; rethrows the body's error.
    bool Advance();
    const AsyncYield& Current() const { return handle_.promise().current; }

private:
    explicit AsyncSteps(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace KVKit
