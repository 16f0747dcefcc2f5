#include "platform/store/StoreSubscriptionInfo.h"

namespace Platform {

std::optional<StoreSubscriptionInfo> ReadSubscriptionInfo(const StoreProduct& product) {
    // A receipt of this store carries no subscription terms to read.
    (void)product;
    return std::nullopt;
}

}  // namespace Platform
