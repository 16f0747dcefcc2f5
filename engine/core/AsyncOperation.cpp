/*
 * Finishes an operation at most once, setting the done flag and full progress before its callbacks
 * run.
 */
#include "engine/core/AsyncOperation.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    completed_.Add(*this, isDone_, std::move(callback));
}

void AsyncOperation::Complete() {
    if (isDone_) return;
    isDone_ = true;
    progress_ = 1.0f;
    completed_.Invoke(*this, "[AsyncOperation]");
}

}  // namespace Engine
