#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "framework/time/ITimerFactory.h"
#include "framework/time/KVConditionWatcher.h"
#include "framework/time/KVStopWatch.h"

namespace KVKit {

// Delays, repeats and condition waits as frame routines on the app lifecycle manager, so they
// survive scene loads. The manager must exist (InvalidOperationException otherwise).
class KVTimer : public ITimerFactory {
public:
    static KVTimer& Instance();

    // A stopwatch started at once: callback after every `time` seconds of unscaled time, for
    // `repetitions` periods (-1: until stopped).
    static std::shared_ptr<KVStopWatch> RunWithDelay(float time, std::function<void()> callback, int repetitions);
    // The callback once, at the end of the current frame.
    static void RunAsync(std::function<void()> callback);
    static std::shared_ptr<KVConditionWatcher> RunWhenCondition(ConditionCheckCallback condition,
                                                                std::function<void()> callback);
    // The callback once, at the first frame in which the condition holds or `timeout` seconds have
    // passed. The condition keeps being evaluated on every poll, also after the timeout.
    static std::shared_ptr<KVConditionWatcher> RunWhenConditionOrTimeout(ConditionCheckCallback condition,
                                                                         std::function<void()> callback, float timeout);

    // A paused, endless stopwatch of timeInSeconds on the lifecycle manager; not started.
    std::shared_ptr<ITimer> CreateTimer(float timeInSeconds, std::function<void()> callback) override;

    // The behaviour the timers run on: the app lifecycle manager.
    static Engine::Behaviour& Host();

private:
    KVTimer() = default;
};

}  // namespace KVKit
