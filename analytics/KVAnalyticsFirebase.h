#pragma once
#include <string>
#include <vector>

#include "analytics/IAnalyticsSystem.h"

namespace Quintara::Analytics {

// Adapter to the hosted backend's analytics. No such service is linked in; the adapter keeps its
// (empty) parameter container and sends nothing.
class KVAnalyticsFirebase : public IAnalyticsSystem {
public:
    void Initialize() override;
    void SetUserId(const std::string& userId) override;
    bool Initialized() const { return initialized_; }

private:
    bool initialized_ = false;
    std::vector<std::string> parameters;  // reserved for 16 entries on Initialize
};

}  // namespace Quintara::Analytics
