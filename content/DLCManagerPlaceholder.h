#pragma once
#include "content/IDLCManager.h"
#include "framework/IKVAppComponent.h"

namespace KVKit {

// The downloadable-content module until content downloads are built: it is ready at once, and
// every fetch answers at once with no bundle (and no request), every eviction completes at once,
// so that no caller waits for content that will never come.
class DLCManagerPlaceholder : public IKVAppComponent, public IDLCManager {
public:
    std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, const std::string& variant,
                                      FetchCallback callback) override;
    std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, FetchCallback callback) override;
    void DeleteFromCache(const std::string& dlcName, const std::string& variant, std::function<void()> callback) override;
    void DeleteFromCache(const std::string& dlcName, std::function<void()> callback) override;

    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }
};

}  // namespace KVKit
