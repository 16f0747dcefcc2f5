#pragma once
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "framework/async/Task.h"

namespace Quintara::SceneManagement {

// A task that completes when the engine's scene operation is done. The operation is taken from
// the caller: a coroutine awaiting the task must not keep the operation itself (not even as the
// argument of this call, which would live in its frame until the await ends), or an operation
// dropped unfinished would keep that coroutine alive through its own completion callback.
KVKit::Task<void> AwaitSceneOperation(std::shared_ptr<Engine::AsyncOperation>&& operation);

}  // namespace Quintara::SceneManagement
