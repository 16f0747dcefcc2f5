#include "framework/time/KVStopWatch.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/time/KVTimer.h"
#include "framework/util/Extensions.h"

namespace KVKit {

KVStopWatch::KVStopWatch(Engine::Behaviour* host, float time, Action callback, int repetitions, bool paused)
    : KVWait(host, std::move(callback)), totalTime(time), RepetitionsCount(repetitions) {
    paused_ = paused;
}

std::shared_ptr<KVStopWatch> KVStopWatch::Create(Engine::Behaviour* host, float time, Action callback,
                                                 int repetitions) {
    std::shared_ptr<KVStopWatch> watch(new KVStopWatch(host, time, std::move(callback), repetitions, false));
    watch->Start();
    return watch;
}

std::shared_ptr<KVStopWatch> KVStopWatch::Create(float time, Action callback) {
    return std::shared_ptr<KVStopWatch>(new KVStopWatch(&KVTimer::Host(), time, std::move(callback), -1, true));
}

void KVStopWatch::Start() {
    if (IsRunning()) {
        Extensions::LogError(this, "Cant start an already running condition watcher...");
        return;
    }
    // Clears the paused state the timer form is built with; otherwise the routine would wait for a
    // Resume.
    paused_ = false;
    if (!StartOnHost()) LogManagement::LogError("", "Started null coroutine.");
}

void KVStopWatch::Stop() {
    if (!IsRunning()) {
        Extensions::LogError(this, "Cant stop a null coroutine!");
        return;
    }
    StopOnHost();
}

void KVStopWatch::Pause() {
    if (!IsRunning()) {
        Extensions::LogError(this, "Cant pause a null coroutine!");
        return;
    }
    paused_ = true;
}

void KVStopWatch::Resume() {
    if (!IsRunning()) {
        Extensions::LogError(this, "Cant resume a null coroutine!");
        return;
    }
    paused_ = false;
}

void KVStopWatch::Reset() {
    // The pause flag is left alone, so a paused stopwatch stays paused with a full period ahead.
    if (!IsRunning()) return;
    currentRepetition_ = 0;
    remainingTime_ = totalTime;
}

Engine::Routine KVStopWatch::WaitAndDo() {
    // The running routine owns its stopwatch, so one nobody holds goes on to its end.
    auto self = shared_from_this();
    remainingTime_ = totalTime;
    co_await Engine::EndOfFrame();
    currentRepetition_ = 0;
    while (true) {
        if (!InfiniteRepetitions() && currentRepetition_ >= RepetitionsCount) {
            routine_ = {};
            co_return;
        }
        bool waitedAFrame = false;
        // Counted down by the frames as they come; the frame loop is asked only for the one in
        // which the time is up, so a running stopwatch does not keep it awake.
        while (remainingTime_ > 0.0f || paused_) {
            while (paused_) co_await Engine::EndOfAnyFrame();
            remainingTime_ -= Engine::Time::unscaledDeltaTime;
            if (remainingTime_ > 0.0f)
                if (auto* runtime = Engine::Runtime::Current())
                    runtime->RequestFrameAt(Engine::Time::realtimeSinceStartup + remainingTime_);
            co_await Engine::EndOfAnyFrame();
            waitedAFrame = true;
        }
        if (actionToRun) actionToRun();
        remainingTime_ = totalTime;
        ++currentRepetition_;
        // An endless stopwatch with an empty period would otherwise fire forever inside one frame.
        if (!waitedAFrame && InfiniteRepetitions()) co_await Engine::EndOfFrame();
    }
}

}  // namespace KVKit
