#pragma once
#include <coroutine>
#include <memory>
#include <string>

#include "content/bundles/IBundleDownloadRequest.h"
#include "content/dlc/IDlcRequest.h"
#include "framework/util/Event.h"

namespace Quintara::Initialization {
class IDlcRequestService;
}

namespace Quintara::Content {

class DLCRequest;
class IDLCManager;

// One download of a bundle through the downloadable-content module. It asks the module at once
// and completes once, when the module answers, with the bundle or without it; the start-up's
// request observer (IDlcRequestService, when registered) hears of the outcome. Main thread only.
class DlcRequest : public IBundleDownloadRequest, public IDlcRequest, public std::enable_shared_from_this<DlcRequest> {
public:
    // Asks `manager` (the app's module KVApp::DLC when null) for dlcName. Without a module the
    // request fails at once.
    static std::shared_ptr<DlcRequest> Start(const std::string& dlcName, std::shared_ptr<IDLCManager> manager = {});
    // A request that has already failed, for a name that may not be asked for.
    static std::shared_ptr<DlcRequest> Refused(const std::string& dlcName);

    explicit DlcRequest(std::string dlcName) : dlcName_(std::move(dlcName)) {}

    const std::string& DlcName() const { return dlcName_; }
    // The module's progress; 1 once completed.
    float Progress() const override;
    DlcRequestAwaiter GetAwaiter() override;
    bool HasFailed() const override { return downloadCompleted_ && !bundle_; }
    KVKit::Event<>& Completed() override { return completed_; }
    std::shared_ptr<Engine::AssetBundle> Bundle() const override { return bundle_; }
    // Not supported: always throws.
    int ErrorCode() const;
    bool IsDone() const { return downloadCompleted_; }

private:
    void Complete(std::shared_ptr<Engine::AssetBundle> bundle);

    std::string dlcName_;
    KVKit::Event<> completed_;
    std::shared_ptr<DLCRequest> dlcRequest_;
    std::shared_ptr<Engine::AssetBundle> bundle_;
    bool downloadCompleted_ = false;
    std::shared_ptr<Initialization::IDlcRequestService> service_;
};

// Waits for a DlcRequest: `auto bundle = co_await request->GetAwaiter();` goes on at once when it
// has completed, otherwise (through MainThread::Post) when it completes; yields the bundle or null.
class DlcRequestAwaiter {
public:
    explicit DlcRequestAwaiter(std::shared_ptr<DlcRequest> request) : request_(std::move(request)) {}

    bool IsCompleted() const { return request_->IsDone(); }
    std::shared_ptr<Engine::AssetBundle> GetResult() const { return request_->Bundle(); }
    void OnCompleted(std::function<void()> continuation);

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle);
    std::shared_ptr<Engine::AssetBundle> await_resume() const { return GetResult(); }

private:
    std::shared_ptr<DlcRequest> request_;
};

}  // namespace Quintara::Content
