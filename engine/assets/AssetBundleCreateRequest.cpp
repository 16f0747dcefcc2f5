/*
 * Stores the outcome of a bundle load and tells those waiting; the first Complete decides it.
 */
#include "engine/assets/AssetBundleCreateRequest.h"

#include "engine/assets/AssetBundle.h"

namespace Engine {

void AssetBundleCreateRequest::OnCompleted(std::function<void(AssetBundleCreateRequest&)> callback) {
    callbacks_.Add(*this, isDone_, std::move(callback));
}

void AssetBundleCreateRequest::Complete(std::shared_ptr<AssetBundle> bundle, std::string error) {
    if (isDone_) return;
    isDone_ = true;
    bundle_ = std::move(bundle);
    error_ = std::move(error);
    // Runs last, so callbacks find the request done with its bundle and error set.
    callbacks_.Invoke(*this, "[AssetBundle]");
}

}  // namespace Engine
