#include "framework/async/MainLoopQueue.h"

#include "engine/core/Runtime.h"

namespace KVKit {

void MainLoopQueue::QueueEvent(std::function<void()> action) {
    {
        std::lock_guard lock(lockObject);
        queuedActions.push_back(std::move(action));
    }
    // A queued action runs in the next frame, which must then come (from any thread).
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) runtime->Waker()->Wake();
}

void MainLoopQueue::Update() {
    {
        std::lock_guard lock(lockObject);
        for (auto& action : queuedActions) executingActions.push_back(std::move(action));
        queuedActions.clear();
    }
    while (!executingActions.empty()) {
        // Taken off the queue before the call, so an action that throws is not run again.
        auto action = std::move(executingActions.front());
        executingActions.pop_front();
        if (action) action();
    }
}

}  // namespace KVKit
