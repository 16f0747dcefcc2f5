#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "startup/services/IVipService.h"

namespace Quintara::Economy::Vip::Testing {

// A VIP service without a store: VIP or not, its daily reward available or not and the day's
// amount and the lifetime offer as the test sets them; nothing lifetime, remote, on trial or
// subscribed.
class StandInVipService : public IVipService {
public:
    explicit StandInVipService(bool isVip = true) : vip(isVip) {}

    std::shared_ptr<const Economy::KVProduct> VipLifetime() const override { return nullptr; }
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> VipLifetimeOffer() const override { return lifetimeOffer; }
    void SubscriptionProductBought(const std::string&) override {}
    void OnLifetimeProductBought() override {}
    bool IsVip() override { return vip; }
    bool IsLifetimeVip() override { return false; }
    bool IsRemoteVip() override { return false; }
    std::shared_ptr<const Economy::ProductSubscription> GetSubscriptionProduct() override { return nullptr; }
    bool HasTrial() override { return false; }
    void AwardDailyReward() override {}
    bool IsDailyRewardAvailable() override { return dailyRewardAvailable; }
    std::int32_t GetDailyRewardAmount() override { return amount; }
    std::chrono::seconds GetRemainingTimeForDailyReward() override { return std::chrono::seconds(0); }
    bool HasActiveSubscription() override { return false; }

    bool vip;
    // The lifetime offer the test gives (none by default).
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> lifetimeOffer;
    bool dailyRewardAvailable = false;
    int amount = 0;
};

}  // namespace Quintara::Economy::Vip::Testing
