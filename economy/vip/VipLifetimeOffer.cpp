/*
 * Drives a timed offer through two saved timestamps, where 0 means the moment has not come. A
 * completed classic level stamps the first once the stars suffice; when the configured delay has
 * passed, IsOfferTriggerable turns true and StartOffer can stamp the second. From then on
 * IsOfferActive holds until the duration runs out. Purchases go to the store separately and touch
 * neither timestamp.
 */
#include "economy/vip/VipLifetimeOffer.h"

#include <algorithm>

#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/store/KVProduct.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/sql/IDatabase.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Economy::Vip {

using ServiceLocator::GameServices;

VipLifetimeOffer::VipLifetimeOffer(Dependencies dependencies)
    : deps_(std::move(dependencies)), vipLifetimeProduct_(deps_.vipLifetimeProduct) {
    // Now() dereferences the clock without a check, so one must exist before any time is read.
    if (!deps_.clock) deps_.clock = std::make_shared<Economy::Vip::SystemDeviceClock>();
    if (!deps_.database) deps_.database = GameServices::GetService<Persistence::IDatabase>();
    if (auto shop = KVShop::Shop()) vipLifetimeOfferProduct_ = shop->GetProduct(ShopProductIds::VipLifetimeOffer);

    // A configuration passed in wins over the remote one. When neither exists the offer stays off:
    // HasEnoughStars and IsOfferTriggerable answer false and the duration counts as 0.
    remoteConfig = deps_.remoteConfig;
    if (!remoteConfig)
        if (auto remote = GameServices::GetService<KVKit::IRemoteConfig>())
            remoteConfig = remote->GetValue<Economy::Vip::VipLifetimeOfferRemoteConfig>(Economy::Vip::VipLifetimeOfferRemoteConfig::KEY);

    std::vector<Persistence::VipLifetimeOfferDao> rows;
    if (deps_.database)
        rows =
            deps_.database->ReadQuery<Persistence::VipLifetimeOfferDao>("SELECT * FROM VipLifetimeOfferDao", "{0}", {});
    if (!rows.empty()) {
        offerDao = rows.front();
    } else {
        // The fixed Id keeps the offer to one row. Nothing is written here; the row is first saved
        // when a timestamp is set.
        offerDao.Id = lifetimeOfferSaveId;
    }

    // A discounted lifetime bought before whose credits are gone (a reinstall) gets them back.
    if (vipLifetimeOfferProduct_ && vipLifetimeOfferProduct_->AlreadyBought() &&
        !vipLifetimeOfferProduct_->AlreadyOwns())
        if (auto credits = KVShop::Credits())
            for (const auto& [name, amount] : vipLifetimeOfferProduct_->CreditsToReceive())
                credits->SetCredits(name, amount, CreditsReasons::RestorePurchase);

    // Subscribed last, so the handler finds the row and the configuration loaded. It captures
    // this, so the object must stay in place while the subscription can call it.
    if (deps_.listenToNewLevelCompleted)
        levelListener_ =
            deps_.listenToNewLevelCompleted([this](bool classicLevel) { OnNewLevelCompleted(classicLevel); });
}

bool VipLifetimeOffer::IsVip() const {
    auto vip = deps_.vipService.lock();
    // Counting a missing service as VIP closes both IsOfferTriggerable and IsOfferActive.
    return !vip || vip->IsVip();
}

void VipLifetimeOffer::OnNewLevelCompleted(bool classicLevel) {
    // In this order: the stars are read only for classic levels.
    if (classicLevel && HasEnoughStars() && offerDao.conditionsMetTimestamp == 0) SaveTimeConditionsWereMet();
}

bool VipLifetimeOffer::IsOfferTriggerable() const {
    if (IsVip() || !remoteConfig || !remoteConfig->isEnabled) return false;
    return IsTimeConditionMet();
}

bool VipLifetimeOffer::IsTimeConditionMet() const {
    // A started offer never becomes due again, even after it ends, because the start timestamp is
    // not reset here.
    if (offerDao.offerStartedTimestamp != 0 || offerDao.conditionsMetTimestamp == 0 || !remoteConfig) return false;
    // The limit is inclusive: a delay of 24 hours is met at exactly 86400 elapsed seconds.
    return GetElapsedTime(offerDao.conditionsMetTimestamp) >=
           static_cast<std::int64_t>(remoteConfig->offerDelayInHours) * secondsInHour;
}

bool VipLifetimeOffer::IsOfferActive() const {
    // The start is checked for 0 first, since the remaining time would otherwise be counted from
    // 1970.
    return !IsVip() && offerDao.offerStartedTimestamp != 0 && GetRemainingOfferTime() > 0;
}

std::int64_t VipLifetimeOffer::GetRemainingOfferTime() const {
    const std::int64_t duration =
        remoteConfig ? static_cast<std::int64_t>(remoteConfig->offerDurationInHours) * secondsInHour : 0;
    // With a duration of 48 hours, 50 elapsed hours give 172800 - 180000 = -7200, which is raised
    // to 0.
    return std::max<std::int64_t>(0, duration - GetElapsedTime(offerDao.offerStartedTimestamp));
}

std::int64_t VipLifetimeOffer::GetElapsedTime(std::int64_t startTime) const { return Now() - startTime; }

void VipLifetimeOffer::StartOffer() {
    // Stamped and saved before the event, so handlers receive the row with its start time already
    // in it.
    offerDao.offerStartedTimestamp = Now();
    Save();
    startEvent_.Invoke(offerDao);
}

bool VipLifetimeOffer::HasEnoughStars() const {
    const int stars = deps_.classicStars ? deps_.classicStars() : 0;
    return remoteConfig && stars >= remoteConfig->requiredStars;
}

void VipLifetimeOffer::SaveTimeConditionsWereMet() {
    offerDao.conditionsMetTimestamp = Now();
    Save();
}

void VipLifetimeOffer::Save() {
    if (deps_.database) deps_.database->InsertData(offerDao);
}

void VipLifetimeOffer::Buy(IAPPurchaseCompleted callback) const {
    // Returns before the loading locker is shown, so this path has none to hide.
    if (!vipLifetimeOfferProduct_) {
        if (callback) callback(false, ShopProductIds::VipLifetimeOffer, "", IAPFailureReason::ProductUnavailable);
        return;
    }
    if (deps_.showLoadingLocker) deps_.showLoadingLocker();
    // Copied out so that the store's answer, which may come later, does not depend on this object.
    auto hide = deps_.hideLoadingLocker;
    QuintaraShop::BuyWithIAP(*vipLifetimeOfferProduct_, [callback, hide](const QuintaraShop::PurchaseResult& result) {
        // The callback runs while the locker is still up; hiding it comes last.
        if (callback) callback(result.Succeeded, result.ProductId, result.Receipt, result.FailureReason);
        if (hide) hide();
    });
}

}  // namespace Quintara::Economy::Vip
