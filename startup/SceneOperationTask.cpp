/*
 * Turns the engine's completion callback into an awaitable task by way of a promise.
 */
#include "startup/SceneOperationTask.h"

#include "framework/Promise.h"

namespace Quintara::SceneManagement {

KVKit::Task<void> AwaitSceneOperation(std::shared_ptr<Engine::AsyncOperation> operation) {
    KVKit::Promise<void> done;
    operation->OnCompleted([done](Engine::AsyncOperation&) mutable { done.Resolve(); });
    // Drops the coroutine's reference before it suspends.
    operation.reset();
    co_await done;
}

}  // namespace Quintara::SceneManagement
