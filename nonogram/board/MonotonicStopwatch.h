/*
 * Sums finished running spans in accumulated_ and adds the open span, if there is one, when
 * Elapsed is asked.
 */
#pragma once
#include <chrono>

namespace Quintara::Nonogram {

// Play time on the steady clock: counts only while running; created stopped.
class MonotonicStopwatch {
public:
    using Clock = std::chrono::steady_clock;

    void Start() {
        // A second Start keeps the first start point, so time already running is not lost.
        if (!running_) {
            startedAt_ = Clock::now();
            running_ = true;
        }
    }
    void Stop() {
        if (running_) {
            accumulated_ += Clock::now() - startedAt_;
            running_ = false;
        }
    }
    void Reset() {
        // startedAt_ may stay stale, since it is read only while running_ is true.
        running_ = false;
        accumulated_ = Clock::duration::zero();
    }
    void Restart() {
        Reset();
        Start();
    }
    bool IsRunning() const { return running_; }
    Clock::duration Elapsed() const { return running_ ? accumulated_ + (Clock::now() - startedAt_) : accumulated_; }

private:
    bool running_ = false;
    Clock::time_point startedAt_{};
    Clock::duration accumulated_ = Clock::duration::zero();
};

}  // namespace Quintara::Nonogram
