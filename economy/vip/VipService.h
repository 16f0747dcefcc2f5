#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "economy/vip/VipDailyReward.h"
#include "platform/store/StoreSubscriptionInfo.h"
#include "startup/services/DisposableService.h"
#include "startup/services/IVipService.h"

namespace KVKit {
class IAnalytics;
class IUserPropertyManager;
}  // namespace KVKit

namespace Quintara::Economy::Vip {

// What the store says of one subscription: each flag true, false or not answered.
using SubscriptionInfo = Platform::StoreSubscriptionInfo;

// Every player is VIP in this edition; the lifetime and subscription answers come from the
// credits. The subscription and lifetime products are the shop's, once set up (a start-up that
// sells calls the Initialize operations); the store's word on a subscription comes from its
// store record through the platform.
class VipService : public IVipService {
public:
    static constexpr const char* CreditVIPLifetime = "kCreditVIPLifetime";
    static constexpr const char* CreditVIPLifetimeOffer = "kCreditVIPLifetimeOffer";
    static constexpr const char* CreditSubscription = "kCreditSubscription";
    static constexpr int SubscriptionCredits = 10;
    static constexpr const char* SubscriptionBoughtReason = "Subscription Bought";
    static constexpr const char* LastLoggedSubscriptionStatus = "lastLoggedSubscriptionStatus";

    struct Dependencies {
        std::shared_ptr<Persistence::IPlayerPrefs> prefs;   // none: the framework's preferences
        std::shared_ptr<IDeviceClock> clock;                // none: the system clock
        VipDailyReward::AmountSource dailyRewardAmount;     // none: the remote configuration
        std::function<int(const std::string&)> getCredits;  // none: every credit reads 0
        std::function<void(const std::string&, int, const std::string&)> setCredits;  // none: dropped
        std::shared_ptr<KVKit::IUserPropertyManager> userProperties;
        std::shared_ptr<KVKit::IAnalytics> analytics;
        std::function<std::string()> gameUserId;  // none: no id, so no remote grant
        // A subscription's information from its store record; none: the platform's reader.
        std::function<std::optional<SubscriptionInfo>(const Platform::StoreProduct&)> readSubscriptionInfo;
    };

    explicit VipService(Dependencies dependencies);

    // Creates the service, registers it in GameServices under IVipService and hands it to the
    // services controller.
    static Services::DisposableService Register(Dependencies dependencies);
    // "DailyRewardAmount" of the record "SoftCurrencyRemoteConfig" of the framework's remote
    // configuration; nothing when it is missing or not a whole number.
    static std::optional<std::int32_t> RemoteDailyRewardAmount();
    // A whole 32-bit number written as a number or as its invariant text; nothing otherwise.
    static std::optional<std::int32_t> WholeNumber(const nlohmann::json& value);
    // The analytics status of a subscription; empty when it is not subscribed.
    static std::string GetSubscriptionAnalyticsStatus(const SubscriptionInfo& info);

    std::shared_ptr<const Economy::KVProduct> VipLifetime() const override { return vipLifetime_; }
    std::shared_ptr<Economy::Vip::VipLifetimeOffer> VipLifetimeOffer() const override { return nullptr; }
    void SubscriptionProductBought(const std::string& productId) override;
    void OnLifetimeProductBought() override;
    bool IsVip() override { return true; }
    bool IsLifetimeVip() override;
    bool IsRemoteVip() override { return isRemoteVip; }
    std::shared_ptr<const Economy::ProductSubscription> GetSubscriptionProduct() override;
    bool HasTrial() override;
    void AwardDailyReward() override { dailyReward.GiveReward(); }
    bool IsDailyRewardAvailable() override { return dailyReward.GetRemainingSeconds() <= 0; }
    std::int32_t GetDailyRewardAmount() override { return dailyReward.RewardAmount; }
    std::chrono::seconds GetRemainingTimeForDailyReward() override {
        return std::chrono::seconds(dailyReward.GetRemainingSeconds());
    }
    bool HasActiveSubscription() override;

    void InitializeDailyReward() { dailyReward.Initialize(); }
    // The subscription products the service knows: the shop's product of each id, kept as none
    // when it is missing or no subscription; a repeated id keeps its last entry.
    void InitializeSubscriptionProducts(const std::vector<std::string>& productIds);
    // The platform's possible subscriptions, then its monthly and trial products from them.
    void InitializeSubscriptionProducts();
    // The lifetime product: the shop's "kProductVIPLifetime".
    void InitializeLifetimeProducts();
    // Whether the platform's subscription ids are Android's (else iOS's, as on every other platform).
    static bool UsesAndroidSubscriptions();
    // Remote VIP: the game user id is listed, exactly, in "FirebaseUserIds" of the record
    // "VipGiverRemoteConfig". Every missing piece means no grant.
    void UpdateRemoteVipStatus();
    // Sets "vip_status" (and the purchase date) from the store's answer for a subscription and sends
    // "subscription_status" when the status changed since it was last sent. False when there is no
    // answer or no status.
    bool TryLogSubscriptionStatusAnalytics(const std::optional<SubscriptionInfo>& info);
    void Dispose() {}

    VipDailyReward& DailyReward() { return dailyReward; }

private:
    void InitializationAnalytics();
    // The store's answer for a product; none, as no store exists in this edition.
    std::optional<SubscriptionInfo> SubscriptionInfoOf(const std::shared_ptr<const Economy::ProductSubscription>&);
    int Credit(const char* name) const;
    void SetUserProperty(const std::string& name, const std::string& value);
    void DispatchStatusChanged();

    Dependencies deps_;
    std::shared_ptr<const Economy::ProductSubscription> monthlySubscription;
    std::shared_ptr<const Economy::ProductSubscription> trialSubscription;
    std::shared_ptr<const Economy::ProductSubscription> activeSubscriptionProduct;
    std::string activeSubscriptionProductId;
    std::map<std::string, std::shared_ptr<const Economy::ProductSubscription>> allPlatformSubscriptions;
    bool isRemoteVip = false;
    std::shared_ptr<const Economy::KVProduct> vipLifetime_;
    VipDailyReward dailyReward;
};

}  // namespace Quintara::Economy::Vip
