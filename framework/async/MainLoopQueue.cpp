/*
 * Passes actions to the per-frame Update through two queues, only the first of them locked.
 */
#include "framework/async/MainLoopQueue.h"

namespace KVKit {

void MainLoopQueue::QueueEvent(std::function<void()> action) {
    std::lock_guard lock(lockObject);
    queuedActions.push_back(std::move(action));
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
