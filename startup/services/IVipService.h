#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Quintara::Economy {
class KVProduct;
class ProductSubscription;
}  // namespace Quintara::Economy

namespace Quintara::Economy::Vip {

class VipLifetimeOffer;

// The player's VIP status and the daily VIP reward, registered in GameServices. Declared here so
// that every screen can ask it; the economy implements it.
class IVipService {
public:
    virtual ~IVipService() = default;

    // The lifetime VIP store product and the lifetime offer; none where the store has no products.
    virtual std::shared_ptr<const Economy::KVProduct> VipLifetime() const = 0;
    virtual std::shared_ptr<Economy::Vip::VipLifetimeOffer> VipLifetimeOffer() const = 0;
    // After a store purchase succeeded.
    virtual void SubscriptionProductBought(const std::string& productId) = 0;
    virtual void OnLifetimeProductBought() = 0;
    virtual bool IsVip() = 0;
    virtual bool IsLifetimeVip() = 0;
    virtual bool IsRemoteVip() = 0;
    virtual std::shared_ptr<const Economy::ProductSubscription> GetSubscriptionProduct() = 0;
    virtual bool HasTrial() = 0;
    // Does not check availability: the callers do.
    virtual void AwardDailyReward() = 0;
    virtual bool IsDailyRewardAvailable() = 0;
    virtual std::int32_t GetDailyRewardAmount() = 0;
    virtual std::chrono::seconds GetRemainingTimeForDailyReward() = 0;
    virtual bool HasActiveSubscription() = 0;
};

}  // namespace Quintara::Economy::Vip
