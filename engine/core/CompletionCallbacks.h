#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {

// The completion callbacks of an operation that ends once, in a later frame: a callback added
// before the end waits for it, one added after runs at once.
template <typename Operation>
class CompletionCallbacks {
public:
    using Callback = std::function<void(Operation&)>;

    // Runs `callback` with `operation` now when `done`, otherwise keeps it for Invoke. Null is ignored.
    void Add(Operation& operation, bool done, Callback callback) {
        if (!callback) return;
        if (done)
            callback(operation);
        else
            callbacks_.push_back(std::move(callback));
    }

    // Runs every kept callback once and forgets them. A callback that throws is logged as
    // "<logTag> completion callback failed: ..." and the others still run.
    void Invoke(Operation& operation, std::string_view logTag) {
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& callback : callbacks) {
            try {
                callback(operation);
            } catch (const std::exception& e) {
                Debug::LogException(std::string(logTag) + " completion callback failed: " + e.what());
            }
        }
    }

private:
    std::vector<Callback> callbacks_;
};

}  // namespace Engine
