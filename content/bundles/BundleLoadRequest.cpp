/*
 * Waits for the main bundle and the dependency loads to end, in whatever order, and the last end
 * runs the handlers. The loader must add the pending dependencies before it reports the main
 * bundle.
 */
#include "content/bundles/BundleLoadRequest.h"

namespace Quintara::Content {

void BundleLoadRequest::OnComplete(Handler handler) {
    if (!handler) return;
    if (completed_)
        handler(bundle_);
    else
        onComplete_.push_back(std::move(handler));
}

void BundleLoadRequest::DependencyEnded() {
    if (pendingDependencies_ > 0) --pendingDependencies_;
    CompleteIfLoaded();
}

void BundleLoadRequest::MainBundleEnded(std::shared_ptr<Engine::AssetBundle> bundle) {
    if (isMainBundleLoaded_) return;
    isMainBundleLoaded_ = true;
    bundle_ = std::move(bundle);
    CompleteIfLoaded();
}

void BundleLoadRequest::CompleteIfLoaded() {
    if (completed_ || !IsLoaded()) return;
    completed_ = true;
    // Taken out first: a handler added by a running one is answered at once and does not touch the
    // list being walked.
    auto handlers = std::move(onComplete_);
    onComplete_.clear();
    for (auto& handler : handlers) handler(bundle_);
}

}  // namespace Quintara::Content
