#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Quintara::Accounts {

// Runs the action on the main thread in a later frame (through MainLoopDispatcher); when no
// dispatcher exists (a shut-down app) it runs at once, so no answer is lost.
void RunOnMainThread(std::function<void()> action);

// Replaces every occurrence of a secret (a token, a user id) in a text with a mask, so a text
// that may echo a request (a transport error) can be logged.
std::string Redact(std::string text, const std::string& secret);

// One answer out of two racers: the backend's callback and a time limit. Deliver returns true for
// the first caller only. Main thread.
class OnceGate {
public:
    bool Deliver() {
        if (*done_) return false;
        *done_ = true;
        return true;
    }
    bool Done() const { return *done_; }

private:
    std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

// Calls start with a callback; the callback's value reaches onAnswer on the main thread, unless
// timeLimitSeconds of real time pass first: then onAnswer gets onTimeout's value and the late
// answer is dropped.
template <class R>
void CallWithTimeLimit(const std::function<void(std::function<void(R)>)>& start, double timeLimitSeconds,
                       std::function<R()> onTimeout, std::function<void(R)> onAnswer);

void StartTimeLimit(double seconds, std::function<void()> onExpired);

template <class R>
void CallWithTimeLimit(const std::function<void(std::function<void(R)>)>& start, double timeLimitSeconds,
                       std::function<R()> onTimeout, std::function<void(R)> onAnswer) {
    OnceGate gate;
    auto answer = std::make_shared<std::function<void(R)>>(std::move(onAnswer));
    StartTimeLimit(timeLimitSeconds, [gate, answer, onTimeout]() mutable {
        if (gate.Deliver()) (*answer)(onTimeout());
    });
    start([gate, answer](R value) mutable {
        RunOnMainThread([gate, answer, value = std::move(value)]() mutable {
            if (gate.Deliver()) (*answer)(std::move(value));
        });
    });
}

}  // namespace Quintara::Accounts
