#include "engine/core/AsyncOperation.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (isDone_)
        callback(*this);
    else
        completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (isDone_) return;
    isDone_ = true;
    progress_ = 1.0f;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Debug::LogException(std::string("[AsyncOperation] completion callback failed: ") + e.what());
        }
    }
}

}  // namespace Engine
