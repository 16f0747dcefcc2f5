#pragma once
#include "content/IDLCManager.h"
#include "framework/app/KVIdleModule.h"

namespace Quintara::Content {

// The downloadable-content module until content downloads are built: it is ready at once, and
// every fetch answers at once with no bundle (and no request), every eviction completes at once,
// so that no caller waits for content that will never come.
class DLCManagerPlaceholder : public KVKit::KVIdleModule, public IDLCManager {
public:
    std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, const std::string& variant,
                                      FetchCallback callback) override;
    std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, FetchCallback callback) override;
    void DeleteFromCache(const std::string& dlcName, const std::string& variant,
                         std::function<void()> callback) override;
    void DeleteFromCache(const std::string& dlcName, std::function<void()> callback) override;
};

}  // namespace Quintara::Content
