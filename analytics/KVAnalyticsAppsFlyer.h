#pragma once
#include <map>
#include <string>

#include "analytics/IAnalyticsSystem.h"

namespace Quintara::Analytics {

// Adapter to the attribution service. No such service is linked in; the adapter keeps its
// (empty) parameter container and sends nothing.
class KVAnalyticsAppsFlyer : public IAnalyticsSystem {
public:
    void Initialize() override;
    void SetUserId(const std::string& userId) override;
    bool Initialized() const { return initialized_; }

private:
    bool initialized_ = false;
    std::map<std::string, std::string> parameters;
};

}  // namespace Quintara::Analytics
