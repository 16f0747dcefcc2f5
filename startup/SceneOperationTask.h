#pragma once
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "framework/Task.h"

namespace Quintara::SceneManagement {

// A task that completes when the engine's scene operation is done.
KVKit::Task<void> AwaitSceneOperation(std::shared_ptr<Engine::AsyncOperation> operation);

}  // namespace Quintara::SceneManagement
