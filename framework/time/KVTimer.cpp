/*
 * Starts delays and condition waits by passing the behaviour from Host, looked up at each call, to
 * stopwatches and watchers. RunAsync and the timeout wait are built on RunWithDelay and
 * RunWhenCondition, so they fail in the same way when no manager exists.
 */
#include "framework/time/KVTimer.h"

#include "framework/app/KVAppLifecycleManager.h"
#include "framework/errors/InvalidOperationException.h"

namespace KVKit {

KVTimer& KVTimer::Instance() {
    static KVTimer instance;
    return instance;
}

Engine::Behaviour& KVTimer::Host() {
    auto* manager = KVAppLifecycleManager::Current();
    if (!manager)
        throw InvalidOperationException(
            "KVTimer needs the app lifecycle manager, which the framework creates when it initialises");
    return *manager;
}

std::shared_ptr<KVStopWatch> KVTimer::RunWithDelay(float time, std::function<void()> callback, int repetitions) {
    return KVStopWatch::Create(&Host(), time, std::move(callback), repetitions);
}

void KVTimer::RunAsync(std::function<void()> callback) { RunWithDelay(0.0f, std::move(callback), 1); }

std::shared_ptr<KVConditionWatcher> KVTimer::RunWhenCondition(ConditionCheckCallback condition,
                                                              std::function<void()> callback) {
    return KVConditionWatcher::Create(&Host(), std::move(condition), std::move(callback));
}

std::shared_ptr<KVConditionWatcher> KVTimer::RunWhenConditionOrTimeout(ConditionCheckCallback condition,
                                                                       std::function<void()> callback, float timeout) {
    // Owned jointly by the stopwatch and the combined condition, because both run after this call
    // has returned.
    auto timeOver = std::make_shared<bool>(false);
    RunWithDelay(
        timeout, [timeOver] { *timeOver = true; }, 1);
    ConditionCheckCallback combined;
    // An empty condition leaves combined empty too, so the watcher can still tell that none was
    // given.
    if (condition)
        combined = [condition = std::move(condition), timeOver] {
            // Evaluated before the flag is read; with the flag first, short-circuiting would skip
            // the condition once time is over.
            const bool holds = condition();
            return holds || *timeOver;
        };
    return RunWhenCondition(std::move(combined), std::move(callback));
}

std::shared_ptr<ITimer> KVTimer::CreateTimer(float timeInSeconds, std::function<void()> callback) {
    return KVStopWatch::Create(timeInSeconds, std::move(callback));
}

}  // namespace KVKit
