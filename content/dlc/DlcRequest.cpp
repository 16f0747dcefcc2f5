/*
 * Carries one bundle download from the question to its single completion and lets coroutines wait
 * for it. Start gives the module a callback that ends in Complete, which stores the bundle, sets
 * the done flag and raises the event. The awaiter reads that flag to decide whether to wait, then
 * takes the bundle from the request. A failed download is a completed request without a bundle.
 */
#include "content/dlc/DlcRequest.h"

#include "content/IDLCManager.h"
#include "content/bundles/EventOnce.h"
#include "content/dlc/DLCFetchRequest.h"
#include "engine/core/Debug.h"
#include "framework/app/KVApp.h"
#include "framework/async/MainThread.h"
#include "framework/async/Task.h"
#include "framework/errors/InvalidOperationException.h"
#include "startup/services/GameServices.h"
#include "startup/services/IDlcRequestService.h"

namespace Quintara::Content {

std::shared_ptr<DlcRequest> DlcRequest::Start(const std::string& dlcName, std::shared_ptr<IDLCManager> manager) {
    auto request = std::make_shared<DlcRequest>(dlcName);
    // Set before the first possible Complete, so the observer also hears of a request that fails
    // for want of a module.
    request->service_ = ServiceLocator::GameServices::GetService<Initialization::IDlcRequestService>();
    if (!manager) manager = KVKit::KVApp::ModuleAs<IDLCManager>(KVKit::KVApp::DLC);
    if (!manager) {
        Engine::Debug::LogError("No downloadable-content module to fetch " + dlcName);
        request->Complete(nullptr);
        return request;
    }
    // The module holds the request until it answers, so an answer always arrives somewhere.
    auto framework = manager->Fetch(
        dlcName, [request](std::shared_ptr<Engine::AssetBundle> bundle) { request->Complete(std::move(bundle)); });
    // Complete does not use this member, so the callback may run before or after the assignment.
    request->dlcRequest_ = std::move(framework);
    if (request->dlcRequest_) {
        // A strong capture would form a cycle: this request owns the module's request, whose event
        // would own this one.
        std::weak_ptr<DlcRequest> weak = request;
        request->dlcRequest_->FetchedMetadataCallback().Subscribe([weak](const DLCMetadata& metadata) {
            auto self = weak.lock();
            if (self && self->service_)
                self->service_->MetadataFetched(Initialization::DLCMetadata{static_cast<float>(metadata.RawSize)});
        });
    }
    return request;
}

std::shared_ptr<DlcRequest> DlcRequest::Refused(const std::string& dlcName) {
    auto request = std::make_shared<DlcRequest>(dlcName);
    // Sets the flag without raising the event, so code that subscribes must check IsDone first, as
    // the awaiter does.
    request->downloadCompleted_ = true;
    return request;
}

float DlcRequest::Progress() const {
    if (downloadCompleted_) return 1.0f;
    return dlcRequest_ ? dlcRequest_->Progress() : 0.0f;
}

DlcRequestAwaiter DlcRequest::GetAwaiter() { return DlcRequestAwaiter(shared_from_this()); }

int DlcRequest::ErrorCode() const { throw KVKit::InvalidOperationException("DlcRequest.ErrorCode is not supported"); }

void DlcRequest::Complete(std::shared_ptr<Engine::AssetBundle> bundle) {
    // A second answer is dropped, so the first bundle stays and the event is raised once.
    if (downloadCompleted_) return;
    if (service_) service_->DLCFetched(nullptr);
    bundle_ = std::move(bundle);
    // Set before the event, because subscribers may read IsDone and Bundle at once.
    downloadCompleted_ = true;
    completed_.Invoke();
}

void DlcRequestAwaiter::OnCompleted(std::function<void()> continuation) {
    if (IsCompleted())
        continuation();
    else
        SubscribeOnce(request_->Completed(), std::move(continuation));
}

void DlcRequestAwaiter::await_suspend(std::coroutine_handle<> handle) {
    // Copies of both callbacks share one Resumer. await_suspend runs only after await_ready
    // returned false, so the completion is still to come.
    auto resumer = std::make_shared<KVKit::TaskDetail::Resumer>(handle);
    SubscribeOnce(request_->Completed(), [resumer] { KVKit::MainThread::Post([resumer] { resumer->Resume(); }); });
}

}  // namespace Quintara::Content
