#include "engine/assets/AssetBundleRequest.h"

#include <exception>

#include "engine/core/Log.h"

namespace Engine {

void AssetBundleRequest::OnCompleted(std::function<void(AssetBundleRequest&)> callback) {
    if (!callback) return;
    if (isDone_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AssetBundleRequest::Complete(std::vector<std::shared_ptr<Asset>> assets) {
    if (isDone_) return;
    isDone_ = true;
    assets_ = std::move(assets);
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Debug::LogException(std::string("[AssetBundle] completion callback failed: ") + e.what());
        }
    }
}

}  // namespace Engine
