#include "engine/assets/AssetBundleCreateRequest.h"

#include <exception>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace Engine {

void AssetBundleCreateRequest::OnCompleted(std::function<void(AssetBundleCreateRequest&)> callback) {
    if (!callback) return;
    if (isDone_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AssetBundleCreateRequest::Complete(std::shared_ptr<AssetBundle> bundle, std::string error) {
    if (isDone_) return;
    isDone_ = true;
    bundle_ = std::move(bundle);
    error_ = std::move(error);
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
