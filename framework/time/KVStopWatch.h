#pragma once
#include <memory>

#include "framework/async/KVWait.h"
#include "framework/time/ITimer.h"

namespace KVKit {

// A countdown of totalTime seconds that runs its action at the end of each period, for
// RepetitionsCount periods (-1: until stopped). Counts unscaled frame time once per frame at the
// end of the frame; paused time is not counted.
class KVStopWatch : public KVWait, public ITimer {
public:
    // Started at once on the host.
    static std::shared_ptr<KVStopWatch> Create(Engine::Behaviour* host, float time, Action callback, int repetitions);
    // Hosted on the app lifecycle manager, endless, paused and not started: the owner calls Start.
    static std::shared_ptr<KVStopWatch> Create(float time, Action callback);

    float totalTime = 0.0f;
    int RepetitionsCount = -1;

    int CurrentRepetition() const { return currentRepetition_; }
    float RemainingTime() const { return remainingTime_; }
    // The share of the current period gone by; an empty period counts as complete.
    float Progression() const { return totalTime > 0.0f ? (totalTime - remainingTime_) / totalTime : 1.0f; }
    bool IsActive() const override { return IsRunning(); }

    void Start() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void Kill() override { Stop(); }
    // While running: back to repetition 0 with a full period. Otherwise nothing.
    void Reset() override;

protected:
    KVStopWatch(Engine::Behaviour* host, float time, Action callback, int repetitions, bool paused);
    Engine::Routine WaitAndDo() override;

private:
    bool InfiniteRepetitions() const { return RepetitionsCount == -1; }

    int currentRepetition_ = 0;
    float remainingTime_ = 0.0f;
};

}  // namespace KVKit
