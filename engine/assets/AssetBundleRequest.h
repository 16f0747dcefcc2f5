#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/CompletionCallbacks.h"

namespace Engine {

// The asynchronous load of one named asset, or of all assets of a type, from a loaded bundle.
// It completes in a later frame on the frame loop's thread. A routine can co_await a shared
// pointer to it.
class AssetBundleRequest {
public:
    bool IsDone() const { return isDone_; }
    float Progress() const { return isDone_ ? 1.0f : 0.0f; }
    // The first asset found, or null (nothing matched, or the bundle was unloaded meanwhile).
    std::shared_ptr<Asset> asset() const { return assets_.empty() ? nullptr : assets_.front(); }
    const std::vector<std::shared_ptr<Asset>>& allAssets() const { return assets_; }

    // Called once when the load is done (at once when it already is).
    void OnCompleted(std::function<void(AssetBundleRequest&)> callback);

    // Ends the request; later calls do nothing. Used by AssetBundle.
    void Complete(std::vector<std::shared_ptr<Asset>> assets);

private:
    bool isDone_ = false;
    std::vector<std::shared_ptr<Asset>> assets_;
    CompletionCallbacks<AssetBundleRequest> callbacks_;
};

}  // namespace Engine
