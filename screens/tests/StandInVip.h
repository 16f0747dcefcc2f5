/*
 * Plays the part of a VIP player who has no purchases behind the status: VIP and daily reward are
 * reported as on, while the offers, the trial, the subscription and lifetime VIP are reported as
 * absent. Purchase and award calls change nothing, so the amount field is the one thing that
 * alters an answer.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "startup/services/IVipService.h"

// A VIP service that answers as a VIP player without a store would, with the day's amount set by
// the test.
class StandInVip : public Quintara::Vip::IVipService {
public:
    // Read afresh at each GetDailyRewardAmount call, so a test may change it midway.
    int amount = 0;
    std::shared_ptr<const Quintara::Economy::KVProduct> VipLifetime() const override { return nullptr; }
    std::shared_ptr<const Quintara::Economy::VipLifetimeOffer> VipLifetimeOffer() const override { return nullptr; }
    void SubscriptionProductBought(const std::string&) override {}
    void OnLifetimeProductBought() override {}
    bool IsVip() override { return true; }
    bool IsLifetimeVip() override { return false; }
    bool IsRemoteVip() override { return false; }
    std::shared_ptr<const Quintara::Economy::ProductSubscription> GetSubscriptionProduct() override { return nullptr; }
    bool HasTrial() override { return false; }
    void AwardDailyReward() override {}
    // Stays true after AwardDailyReward, since no claim is remembered, and agrees with the zero
    // remaining time below.
    bool IsDailyRewardAvailable() override { return true; }
    std::int32_t GetDailyRewardAmount() override { return amount; }
    std::chrono::seconds GetRemainingTimeForDailyReward() override { return std::chrono::seconds(0); }
    bool HasActiveSubscription() override { return false; }
};
