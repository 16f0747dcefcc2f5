#pragma once
#include <memory>

#include "analytics/senders/AmplitudeAnalytics.h"

namespace Quintara::Analytics {

// The start-up step that would build the outside senders: an engagement sender (dropped: the
// engagement client sends), and the product-analytics sender with the shop's two purchase
// post-processors and the permitted events and user properties. It registers neither with the
// facade; nothing calls it in this edition.
struct AuxiliaryAnalyticsSystems {
    AuxiliaryAnalyticsSystems() = delete;

    static std::shared_ptr<AmplitudeAnalytics> Initialize(AmplitudeIapPostProcess iapRequestPostProcess,
                                                          AmplitudeIapPostProcess iapPurchasePostProcess);
};

}  // namespace Quintara::Analytics
