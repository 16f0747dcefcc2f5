#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CompletionCallbacks.h"

namespace Engine {

class AssetBundle;

// The asynchronous load of a bundle file. It completes in a later frame, on the frame loop's
// thread, with the bundle or with an error. A routine can co_await a shared pointer to it.
class AssetBundleCreateRequest {
public:
    bool IsDone() const { return isDone_; }
    float Progress() const { return isDone_ ? 1.0f : 0.0f; }
    // The loaded bundle; null while loading and after a failed load.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    // Why the load failed; empty on success.
    const std::string& error() const { return error_; }

    // Called once when the load is done (at once when it already is).
    void OnCompleted(std::function<void(AssetBundleCreateRequest&)> callback);

    // Ends the request; later calls do nothing. Used by the loaders.
    void Complete(std::shared_ptr<AssetBundle> bundle, std::string error);

private:
    bool isDone_ = false;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
    CompletionCallbacks<AssetBundleCreateRequest> callbacks_;
};

}  // namespace Engine
