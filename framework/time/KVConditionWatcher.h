#pragma once
#include <functional>
#include <memory>

#include "framework/async/KVWait.h"

namespace KVKit {

using ConditionCheckCallback = std::function<bool()>;

// Runs its action once, at the first frame after Start in which the condition holds and the
// watcher is not paused. The condition is tested once per frame, never in the frame of Start
// (started between frames, the first test is at the end of the next frame).
class KVConditionWatcher : public KVWait {
public:
    // Started at once when both the condition and the callback are given; otherwise logged and idle.
    static std::shared_ptr<KVConditionWatcher> Create(Engine::Behaviour* host, ConditionCheckCallback condition,
                                                      Action callback);

    void Start() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void Kill() override { Stop(); }

protected:
    KVConditionWatcher(Engine::Behaviour* host, Action callback) : KVWait(host, std::move(callback)) {}
    Engine::Routine WaitAndDo() override;

private:
    ConditionCheckCallback conditionCheck;
};

}  // namespace KVKit
