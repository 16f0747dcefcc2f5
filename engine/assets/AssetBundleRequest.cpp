/*
 * Stores the assets found by a deferred lookup, then runs the waiting callbacks; only the first
 * Complete counts.
 */
#include "engine/assets/AssetBundleRequest.h"

namespace Engine {

void AssetBundleRequest::OnCompleted(std::function<void(AssetBundleRequest&)> callback) {
    callbacks_.Add(*this, isDone_, std::move(callback));
}

void AssetBundleRequest::Complete(std::vector<std::shared_ptr<Asset>> assets) {
    if (isDone_) return;
    isDone_ = true;
    assets_ = std::move(assets);
    callbacks_.Invoke(*this, "[AssetBundle]");
}

}  // namespace Engine
