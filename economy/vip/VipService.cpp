/*
 * Answers VIP questions from credits, shop products and remote configuration, and reports
 * subscription status to analytics. The constructor fills in missing dependencies, reads the daily
 * amount and sends the first status; products stay null until the Initialize operations look them
 * up in the shop. A purchase then selects the active product from that lookup, logs its status,
 * writes the credit and dispatches a signal. The reward calls are handed to the owned
 * VipDailyReward, which shares the preferences and the clock.
 */
#include "economy/vip/VipService.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

#include "economy/KVShop.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/store/IShop.h"
#include "economy/store/ProductSubscription.h"
#include "economy/vip/DeviceClock.h"
#include "framework/analytics/IAnalytics.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "framework/app/KVApp.h"
#include "framework/log/LogManagement.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/IPlayerPrefs.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace Quintara::Economy::Vip {

using ServiceLocator::GameServices;

namespace {
// Runs while deps_ is being initialized. dailyReward is built from deps_, so deps_ must stay
// declared before it in the class, or the reward would receive unset dependencies.
VipService::Dependencies WithDefaults(VipService::Dependencies d) {
    if (!d.prefs) d.prefs = Persistence::KVPlayerPrefs::SharedInstance();
    if (!d.clock) d.clock = std::make_shared<SystemDeviceClock>();
    if (!d.dailyRewardAmount) d.dailyRewardAmount = &VipService::RemoteDailyRewardAmount;
    return d;
}
}  // namespace

std::optional<std::int32_t> VipService::WholeNumber(const nlohmann::json& value) {
    // A JSON number with a fraction part, even 5.0, is not an integer to the parser; it is no
    // string either, so it ends as nothing.
    if (value.is_number_integer()) {
        const auto amount = value.get<std::int64_t>();
        if (amount < INT32_MIN || amount > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(amount);
    }
    // The configuration carries its numbers as invariant texts: digits only, whole.
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::int32_t amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole text must be consumed: "12abc" stops early and is refused, and "2147483648" is out
    // of range for 32 bits. "-5" passes, while a leading plus sign or space does not.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return amount;
}

VipService::VipService(Dependencies dependencies)
    : deps_(WithDefaults(std::move(dependencies))), dailyReward(deps_.prefs, deps_.clock, deps_.dailyRewardAmount) {
    // Initialize throws when there is no daily amount. Catching it here lets the service exist
    // with a reward of 0, though the throw also skips InitializationAnalytics.
    // InitializeDailyReward can read the amount again later, and there the exception reaches the
    // caller.
    try {
        dailyReward.Initialize();
        InitializationAnalytics();
    } catch (const std::exception& e) {
        KVKit::LogManagement::LogWarning("VipService", e.what());
    }
}

Services::DisposableService VipService::Register(Dependencies dependencies) {
    auto service = std::make_shared<VipService>(std::move(dependencies));
    std::shared_ptr<IVipService> asInterface = service;
    GameServices::RegisterService<IVipService>(asInterface);
    return Services::DisposableService::Of("IVipService", service);
}

std::optional<std::int32_t> VipService::RemoteDailyRewardAmount() {
    auto* remote = KVKit::KVApp::RemoteConfig();
    if (!remote) return std::nullopt;
    const auto json =
        nlohmann::json::parse(remote->GetValue(Constants::RemoteConfigKeys::SoftCurrencyRemoteConfig), nullptr, false);
    // Each failure returns nothing instead of 0, which is what lets VipDailyReward::Initialize
    // tell a missing amount from a configured one.
    if (json.is_discarded() || !json.is_object() || !json.contains("DailyRewardAmount")) return std::nullopt;
    return WholeNumber(json.at("DailyRewardAmount"));
}

std::string VipService::GetSubscriptionAnalyticsStatus(const SubscriptionInfo& info) {
    // The order decides when several flags are set: expired wins over everything, and a cancelled
    // free trial reads "Canceled", not "Trial". Comparing with true makes an unanswered flag count
    // as not set, so an unanswered isSubscribed gives the empty status unless the subscription has
    // expired.
    if (info.isExpired == true) return "Expired";
    if (info.isSubscribed != true) return "";
    if (info.isCancelled == true) return "Canceled";
    if (info.isFreeTrial == true) return "Trial";
    return "Active";
}

int VipService::Credit(const char* name) const { return deps_.getCredits ? deps_.getCredits(name) : 0; }

void VipService::SetUserProperty(const std::string& name, const std::string& value) {
    if (deps_.userProperties) deps_.userProperties->SetUserProperty(name, value);
}

// Either credit is enough, so the full-price and the discounted purchase count alike.
bool VipService::IsLifetimeVip() { return Credit(CreditVIPLifetime) > 0 || Credit(CreditVIPLifetimeOffer) > 0; }

bool VipService::HasActiveSubscription() { return Credit(CreditSubscription) > 0; }

std::shared_ptr<const Economy::ProductSubscription> VipService::GetSubscriptionProduct() {
    // A lifetime player has no subscription to be offered. Others get the trial until its
    // PurchaseCount leaves 0, then the monthly product; the result can still be null when the
    // products are not set up.
    if (IsLifetimeVip()) return nullptr;
    return HasTrial() ? trialSubscription : monthlySubscription;
}

// Without a trial product (the products not set up) there is no trial to offer.
bool VipService::HasTrial() { return trialSubscription && trialSubscription->PurchaseCount == 0; }

bool VipService::UsesAndroidSubscriptions() {
    // The engine runs on Linux only; the Android ids are for a build that runs on Android.
    return false;
}

void VipService::InitializeSubscriptionProducts(const std::vector<std::string>& productIds) {
    // Cleared first, so a repeated call replaces the known set instead of adding to it.
    allPlatformSubscriptions.clear();
    const auto shop = KVShop::Shop();
    // The cast gives null for a shop product of another type. The id is still entered in the map,
    // so a lookup can find an entry that holds no product.
    for (const auto& id : productIds)
        allPlatformSubscriptions[id] =
            shop ? std::dynamic_pointer_cast<const Economy::ProductSubscription>(shop->GetProduct(id)) : nullptr;
}

void VipService::InitializeSubscriptionProducts() {
    const bool android = UsesAndroidSubscriptions();
    std::vector<std::string> ids;
    if (android)
        ids.assign(ShopProductIds::AndroidPossibleSubscriptions.begin(),
                   ShopProductIds::AndroidPossibleSubscriptions.end());
    else
        ids.assign(ShopProductIds::IosPossibleSubscriptions.begin(), ShopProductIds::IosPossibleSubscriptions.end());
    // The map must be filled before the two lookups below, which read only from it.
    InitializeSubscriptionProducts(ids);
    // Uses find because operator[] would add an empty entry for an unknown id.
    auto entry = [this](const char* id) -> std::shared_ptr<const Economy::ProductSubscription> {
        const auto found = allPlatformSubscriptions.find(id);
        return found == allPlatformSubscriptions.end() ? nullptr : found->second;
    };
    monthlySubscription =
        entry(android ? ShopProductIds::AndroidMonthlySubscription : ShopProductIds::IosMonthlySubscription);
    trialSubscription = entry(android ? ShopProductIds::AndroidMonthlySubscriptionWithTrial
                                      : ShopProductIds::IosMonthlySubscriptionWithTrial);
}

void VipService::InitializeLifetimeProducts() {
    const auto shop = KVShop::Shop();
    vipLifetime_ = shop ? shop->GetProduct(ShopProductIds::VipLifetime) : nullptr;
}

std::optional<SubscriptionInfo> VipService::SubscriptionInfoOf(
    const std::shared_ptr<const Economy::ProductSubscription>& product) {
    // The answer needs a product, its store record and a reader that recognizes it; a gap at any
    // step gives nothing, which the logging below treats as no status.
    if (!product) return std::nullopt;
    const auto record = product->Product();
    if (!record) return std::nullopt;
    return deps_.readSubscriptionInfo ? deps_.readSubscriptionInfo(*record) : Platform::ReadSubscriptionInfo(*record);
}

bool VipService::TryLogSubscriptionStatusAnalytics(const std::optional<SubscriptionInfo>& info) {
    if (!info) return false;
    const std::string status = GetSubscriptionAnalyticsStatus(*info);
    if (status.empty()) return false;
    // The user properties are set on every call with a status, while the event goes out only on a
    // change. After "Active" was stored, a second "Active" stops at the comparison below and still
    // returns true; "Canceled" sends an event and replaces the stored value.
    SetUserProperty("vip_status", status);
    SetUserProperty("vip_subscription_purchase_date", info->purchaseDate);
    // Without preferences there is nothing to compare with, so each call sends the event.
    if (deps_.prefs && deps_.prefs->Get<std::string>(LastLoggedSubscriptionStatus, "") == status) return true;
    if (deps_.analytics)
        deps_.analytics->SendEvent("subscription_status", {{"product_id", info->productId},
                                                           {"status", status},
                                                           {"purchase_date", info->purchaseDate},
                                                           {"purchase_transaction_identifier", info->transactionId}});
    if (deps_.prefs) deps_.prefs->Set<std::string>(LastLoggedSubscriptionStatus, status);
    return true;
}

void VipService::InitializationAnalytics() {
    // Lifetime is checked first and returns, so a subscription held alongside it is not logged
    // here.
    if (IsLifetimeVip()) {
        SetUserProperty("vip_status", "Lifetime");
        return;
    }
    bool logged = false;
    if (HasActiveSubscription()) {
        if (activeSubscriptionProduct) {
            logged = TryLogSubscriptionStatusAnalytics(SubscriptionInfoOf(activeSubscriptionProduct));
        } else {
            // The trial is asked only when the monthly product yields no status, so at most one of
            // the two sets the properties.
            logged = TryLogSubscriptionStatusAnalytics(SubscriptionInfoOf(monthlySubscription)) ||
                     TryLogSubscriptionStatusAnalytics(SubscriptionInfoOf(trialSubscription));
        }
    }
    // Reached both without a subscription credit and when the credit exists but the store gave no
    // usable answer.
    if (!logged) SetUserProperty("vip_status", "NotVip");
}

void VipService::SubscriptionProductBought(const std::string& productId) {
    // An id the service does not know leaves no active product: the credit and the signal still
    // follow, as the purchase itself succeeded.
    const auto found = allPlatformSubscriptions.find(productId);
    // Set before the analytics call, which reads this product. An unknown id makes it null, and
    // that call then returns without logging.
    activeSubscriptionProduct = found != allPlatformSubscriptions.end() ? found->second : nullptr;
    activeSubscriptionProductId = productId;
    TryLogSubscriptionStatusAnalytics(SubscriptionInfoOf(activeSubscriptionProduct));
    // The credit is written before the signal, so listeners run after the purchase has been
    // recorded.
    if (deps_.setCredits) deps_.setCredits(CreditSubscription, SubscriptionCredits, SubscriptionBoughtReason);
    DispatchStatusChanged();
}

void VipService::OnLifetimeProductBought() {
    // No credit is written here: IsLifetimeVip follows the credits alone.
    SetUserProperty("vip_status", "Lifetime");
    DispatchStatusChanged();
}

void VipService::UpdateRemoteVipStatus() {
    // Cleared before any check, so every early return leaves the grant off, and an id taken off
    // the list loses it at the next update.
    isRemoteVip = false;
    auto remote = GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return;
    const auto json =
        nlohmann::json::parse(remote->GetValue(Constants::RemoteConfigKeys::VipGiverRemoteConfig), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("FirebaseUserIds")) return;
    const auto& ids = json.at("FirebaseUserIds");
    if (!ids.is_array()) return;
    const std::string id = deps_.gameUserId ? deps_.gameUserId() : std::string();
    // An empty id stops here, so it cannot match an empty entry in the list.
    if (id.empty()) return;
    // Entries that are not strings are skipped, as get_ref would throw on them.
    for (const auto& entry : ids)
        if (entry.is_string() && entry.get_ref<const std::string&>() == id) isRemoteVip = true;
}

void VipService::DispatchStatusChanged() {
    // Both callers report a purchase, so the signal carries true. Without a registered dispatcher
    // nothing is sent.
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(GameSignals::VipStatusChangedSignal(true));
}

}  // namespace Quintara::Economy::Vip
