#include "startup/scenes/SceneOperationTask.h"

#include <utility>
#include <variant>

namespace Quintara::SceneManagement {

// No coroutine: only the operation's callback holds the task's state, so an operation dropped
// unfinished (the frame loop ended mid-load) frees the state and every coroutine waiting on it.
// A coroutine frame holding the operation or a promise of it would keep itself alive instead.
KVKit::Task<void> AwaitSceneOperation(std::shared_ptr<Engine::AsyncOperation>&& operation) {
    const auto taken = std::move(operation);
    auto state = std::make_shared<KVKit::Task<void>::State>();
    taken->OnCompleted([state](Engine::AsyncOperation&) {
        state->Finish(KVKit::TaskStatus::RanToCompletion, std::monostate{}, nullptr, state);
    });
    return KVKit::Task<void>(std::move(state));
}

}  // namespace Quintara::SceneManagement
