#pragma once
#include <functional>

#include "engine/core/CompletionCallbacks.h"

namespace Engine {

// The progress of a scene load or unload that completes in a later frame. co_await a
// std::shared_ptr<AsyncOperation> inside a routine to wait for it.
class AsyncOperation {
public:
    bool IsDone() const { return isDone_; }
    // 0 to 0.9 while loading, 0.9 while activation is held back, 1 once done.
    float Progress() const { return progress_; }

    // When false, a load stops at progress 0.9 without activating its scene, and later loads
    // wait behind it, until it is set back to true.
    bool allowSceneActivation = true;

    // Called once when the operation is done (at once when it is already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class Runtime;
    void Complete();

    bool isDone_ = false;
    float progress_ = 0.0f;
    CompletionCallbacks<AsyncOperation> completed_;
};

}  // namespace Engine
