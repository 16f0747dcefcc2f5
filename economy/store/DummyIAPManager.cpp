/*
 * Simulates purchases by starting one timer per request and raising PurchaseSucceeded when it
 * fires.
 */
#include "economy/store/DummyIAPManager.h"

namespace Quintara::Economy {

DummyIAPManager::~DummyIAPManager() {
    for (const auto& timer : deliveries_)
        if (timer->IsActive()) timer->Stop();
}

void DummyIAPManager::BuyProduct(const std::string& productName) {
    // Timers are never removed from the vector, so the index stays valid as it grows.
    const size_t index = deliveries_.size();
    deliveries_.push_back(timers_.CreateTimer(DELIVERY_SECONDS, [this, productName, index] {
        if (deliveries_[index]->IsActive()) deliveries_[index]->Stop();  // once
        if (PurchaseSucceeded.Count() == 0) return;
        IAPProductPurchasedEventArgs args{productName, false, ""};
        PurchaseSucceeded.Invoke(*this, args);
    }));
    deliveries_.back()->Start();
}

}  // namespace Quintara::Economy
