#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "economy/ads/IAdAudio.h"
#include "startup/services/IVipService.h"

namespace Quintara::Economy::Testing {

// The game audio's mute as the ad controllers see it: counts both calls and fails the test the
// moment audio is unmuted more often than it was muted.
class RecordingAdAudio : public Ads::IAdAudio {
public:
    void Mute() override {
        ++mutes;
        ++depth;
    }
    void Unmute() override {
        ++unmutes;
        --depth;
        EXPECT_GE(depth, 0) << "unmuted without a mute";
    }
    int mutes = 0, unmutes = 0, depth = 0;
};

// A VIP service that answers only IsVip (and the daily reward's questions with nothing).
class StubVipService : public Economy::Vip::IVipService {
public:
    explicit StubVipService(bool vip) : isVip(vip) {}
    std::shared_ptr<const Economy::KVProduct> VipLifetime() const override { return nullptr; }
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> VipLifetimeOffer() const override { return nullptr; }
    void SubscriptionProductBought(const std::string&) override {}
    void OnLifetimeProductBought() override {}
    bool IsVip() override { return isVip; }
    bool IsLifetimeVip() override { return false; }
    bool IsRemoteVip() override { return false; }
    std::shared_ptr<const Economy::ProductSubscription> GetSubscriptionProduct() override { return nullptr; }
    bool HasTrial() override { return false; }
    void AwardDailyReward() override {}
    bool IsDailyRewardAvailable() override { return false; }
    std::int32_t GetDailyRewardAmount() override { return 0; }
    std::chrono::seconds GetRemainingTimeForDailyReward() override { return std::chrono::seconds(0); }
    bool HasActiveSubscription() override { return false; }
    bool isVip;
};

}  // namespace Quintara::Economy::Testing
