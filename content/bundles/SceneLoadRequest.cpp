/*
 * Passes the end of an engine scene load, or its failure to start, to the waiting handlers once.
 */
#include "content/bundles/SceneLoadRequest.h"

#include "engine/core/AsyncOperation.h"

namespace Quintara::Content {

void SceneLoadRequest::OnComplete(Handler handler) {
    if (!handler) return;
    if (done_)
        handler();
    else
        onComplete_.push_back(std::move(handler));
}

void SceneLoadRequest::Start(std::shared_ptr<Engine::AsyncOperation> operation) {
    if (done_ || asyncOperation_) return;
    asyncOperation_ = std::move(operation);
    if (!asyncOperation_) {
        Finish();
        return;
    }
    // Held weakly, because this request owns the operation and a strong pointer would close a
    // cycle.
    asyncOperation_->OnCompleted([weak = weak_from_this()](Engine::AsyncOperation&) {
        if (auto self = weak.lock()) self->Finish();
    });
}

void SceneLoadRequest::Finish() {
    if (done_) return;
    done_ = true;
    // A handler may call OnComplete; the moved list stays unchanged while it is walked.
    auto handlers = std::move(onComplete_);
    onComplete_.clear();
    for (auto& handler : handlers) handler();
}

}  // namespace Quintara::Content
