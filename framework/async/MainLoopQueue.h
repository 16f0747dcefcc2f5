#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "framework/app/KVSingleton.h"

namespace KVKit {

// A plain per-frame action queue: QueueEvent from any thread; every frame the queued actions
// are moved out under the lock and run, oldest first, outside it. Actions left behind by a
// failing action run first at the next frame.
class MainLoopQueue : public KVSingleton<MainLoopQueue> {
public:
    void QueueEvent(std::function<void()> action);

protected:
    void Update() override;

private:
    std::mutex lockObject;
    std::vector<std::function<void()>> queuedActions;
    std::deque<std::function<void()>> executingActions;
};

}  // namespace KVKit
