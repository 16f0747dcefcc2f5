/*
 * Runs one offer at a time from its trigger to its end. Completing a package leads through
 * CheckTrigger to a stored Active row, which the constructor and Update load again later; expiry,
 * a newer offer, a purchase or a VIP change moves the row to an end state. currentOffer_ and
 * currentRow_ mirror that row in memory, and offerChange_ tells listeners when they are set or
 * cleared. The object must be owned by a shared_ptr, because opening the popup and buying take
 * pointers to it.
 */
#include "economy/vip/PackVipOfferService.h"

#include <stdexcept>

#include "economy/KVShop.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/vip/IPackVipOfferModel.h"
#include "economy/vip/IPackVipOfferPersistence.h"
#include "economy/vip/OfferTime.h"
#include "economy/vip/PackVipOfferConfig.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/VipStatusChangedSignal.h"

namespace Quintara::Economy::Vip {

using Persistence::PackVipBundleOfferDao;
using Persistence::PackVipBundleOfferState;

// A missing model throws, while a missing clock is replaced before TryLoadActiveOffers needs the
// time. That first load notifies nobody, as no one can have subscribed yet: later subscribers read
// the current offer themselves.
PackVipOfferService::PackVipOfferService(Dependencies dependencies) : deps_(std::move(dependencies)) {
    if (!deps_.model) throw std::invalid_argument("model");
    if (!deps_.clock) deps_.clock = std::make_shared<SystemDeviceClock>();
    if (deps_.signalDispatcher)
        vipStatusListener_ = deps_.signalDispatcher->AddScopedListener<GameSignals::VipStatusChangedSignal>(
            [this](const GameSignals::VipStatusChangedSignal*) { OnVipStatusChanged(); });
    TryLoadActiveOffers();
}

Services::DisposableService PackVipOfferService::Register(Dependencies dependencies) {
    auto service = std::make_shared<PackVipOfferService>(std::move(dependencies));
    ServiceLocator::GameServices::RegisterService<IPackVipOfferService>(service);
    return Services::DisposableService::Of("IPackVipOfferService", service);
}

// Replaces the subscription whose handler captured this, so VIP signals no longer reach the
// service.
void PackVipOfferService::Dispose() { vipStatusListener_ = {}; }

std::int64_t PackVipOfferService::Now() { return deps_.clock->NowUnixSeconds(); }

KVKit::DateTime PackVipOfferService::ExpiryFromNow(std::int32_t hours) {
    // The sum is made in 64 bits. With 48 hours and a clock at 1000000 it is 1000000 + 172800 =
    // 1172800.
    return OfferTime::UtcDateTime(Now() + static_cast<std::int64_t>(hours) * SecondsInHour);
}

bool PackVipOfferService::HasExpired(const PackVipBundleOfferDao& row) {
    // The end second itself counts as expired, so an offer with a duration of 0 is over as soon as
    // it starts.
    return Now() >= OfferTime::UnixSecondsOf(row.ExpireDate);
}

bool PackVipOfferService::IsActive() {
    // Every VIP player, and a game without a VIP service, is outside the offer.
    if (!deps_.vipService || deps_.vipService->IsVip()) return false;
    return deps_.model->Config()->IsActive();
}

// Takes the first Active row that has not expired and marks the expired ones it passes on the way.
// Listeners are called on each Update while such a row exists, even when nothing changed.
void PackVipOfferService::TryLoadActiveOffers() {
    auto persistence = deps_.model->Persistence();
    for (auto& row : persistence->GetOffersByState(PackVipBundleOfferState::Active)) {
        if (HasExpired(row)) {
            row.State = PackVipBundleOfferState::Expired;
            persistence->UpdateOfferState(row);
            // The trigger is compared so that an old row of another package does not clear the
            // current offer.
            if (currentOffer_ && currentOffer_->PackIdTrigger == row.TriggerPackId) RemoveCurrentOffer();
            continue;
        }
        currentRow_ = row;
        // Null when the configuration no longer sells this bundle; HasOffer is then false although
        // the row is set.
        currentOffer_ = deps_.model->Config()->GetOfferByBundleId(row.BundleID);
        offerChange_.Invoke(currentOffer_, currentRow_);
        return;
    }
}

// Returns true only when a new offer starts. On false onClose has not been called, so the caller
// must carry on by itself.
bool PackVipOfferService::CheckTrigger(const std::string& completedPackId, std::function<void()> onClose,
                                       bool autoOpenOffer) {
    if (!IsActive()) return false;
    auto config = deps_.model->Config();
    auto persistence = deps_.model->Persistence();
    // Every check comes first: a package that starts nothing leaves the running offer as it is.
    auto offer = config->GetOfferByPackTrigger(completedPackId);
    if (!offer || !offer->IsActive || !offer->Bundle) return false;
    // One bought package is enough to refuse the bundle.
    for (const auto& pack : offer->Bundle->PacksInBundle)
        if (pack && persistence->PackageIsBought(pack->Id)) return false;
    auto running = persistence->GetOffersByState(PackVipBundleOfferState::Active);
    // Completing the same package again does not restart the time of its running offer. This loop
    // is separate from the next one so that no row is written before every check has passed.
    for (const auto& row : running)
        if (row.TriggerPackId == completedPackId && !HasExpired(row)) return false;

    // The old rows are ended before the new one is stored, so that the new one is the Active row a
    // later load finds.
    for (auto& row : running) {
        row.State = HasExpired(row) ? PackVipBundleOfferState::Expired : PackVipBundleOfferState::EndedByAnotherOffer;
        persistence->UpdateOfferState(row);
    }
    // Both fields are set before the listeners run, so a listener that asks the service sees the
    // new offer.
    currentOffer_ = offer;
    currentRow_ =
        persistence->CreateOffer(offer->PackIdTrigger, offer->Bundle->Id, ExpiryFromNow(offer->OfferDuration));
    offerChange_.Invoke(currentOffer_, currentRow_);
    if (autoOpenOffer && deps_.openOfferPopup)
        deps_.openOfferPopup(shared_from_this(), std::move(onClose));
    else if (onClose)
        onClose();
    return true;
}

bool PackVipOfferService::IsPackageInOffer(const std::string& packageId) const {
    if (!HasOffer() || !currentOffer_->Bundle) return false;
    return currentOffer_->Bundle->Holds(packageId);
}

bool PackVipOfferService::IsPackBundleInCredits(const std::string& packageId) {
    const auto bundle = deps_.model->Config()->GetBundleOfPackage(packageId);
    if (!bundle || bundle->CreditName.empty()) return false;
    // A given creditValue replaces the credit store altogether. Either way the balance must be
    // above 0.
    if (deps_.creditValue) return deps_.creditValue(bundle->CreditName) > 0;
    auto credits = Economy::KVShop::Credits();
    if (!credits) return false;
    try {
        return credits->GetCreditValue(bundle->CreditName) > 0;
    } catch (const std::out_of_range&) {
        return false;
    }
}

// Clears both fields before notifying. Listeners get a null offer and no row, even if nothing was
// current.
void PackVipOfferService::RemoveCurrentOffer() {
    currentOffer_.reset();
    currentRow_.reset();
    offerChange_.Invoke(nullptr, std::nullopt);
}

// Ends all Active rows and not just the current one, so the next Update finds none to bring back.
void PackVipOfferService::OnVipStatusChanged() {
    auto persistence = deps_.model->Persistence();
    for (auto& row : persistence->GetOffersByState(PackVipBundleOfferState::Active)) {
        row.State = PackVipBundleOfferState::EndedByVipIap;
        persistence->UpdateOfferState(row);
    }
    RemoveCurrentOffer();
}

void PackVipOfferService::EndSoldOffer(const std::shared_ptr<const PackVipOffer>& sold) {
    auto persistence = deps_.model->Persistence();
    const auto row = persistence->GetOfferById(sold->PackIdTrigger);
    // A row that expired or was replaced while the purchase ran keeps the end state it already
    // has.
    if (row && row->State == PackVipBundleOfferState::Active)
        persistence->UpdateOfferState(sold->PackIdTrigger, PackVipBundleOfferState::EndedByPackIap);
    // Compares the objects, so an offer that started during the purchase stays current.
    if (currentOffer_ == sold) RemoveCurrentOffer();
}

void PackVipOfferService::ShowLocker() {
    if (deps_.showLoadingLocker) deps_.showLoadingLocker();
}

void PackVipOfferService::BuyMainPack(MainPackCallback callback) {
    // The offer sold is the one current now: the answer settles this one, whatever is current then.
    const auto sold = currentOffer_;
    // Without an offer or a product the method returns before the locker is shown, and callback is
    // not called.
    if (!sold) return;
    const auto product = sold->MainPackProduct();
    if (!product) return;
    ShowLocker();
    // The answer may come after the service is gone. The weak pointer does not keep it alive, and
    // hide is copied because deps_ would be gone with it.
    std::weak_ptr<PackVipOfferService> weak = weak_from_this();
    auto hide = deps_.hideLoadingLocker;
    Economy::QuintaraShop::BuyWithIAP(
        *product, [weak, sold, callback, hide](const Economy::QuintaraShop::PurchaseResult& result) {
            const auto pack = sold->MainPackConfig();
            if (result.Succeeded) {
                if (auto self = weak.lock()) {
                    // The purchase is stored first, so listeners of both the offer change and the
                    // buy event already find the package bought.
                    self->deps_.model->Persistence()->BuyPackage(sold->MainPackId);
                    self->EndSoldOffer(sold);
                    self->mainPackBuy_.Invoke(sold->MainPackId);
                }
            }
            // Runs on success and failure alike, before the locker is hidden. The package can be
            // null when the campaign lacks it.
            if (callback) callback(result.Succeeded, pack, result.FailureReason);
            if (hide) hide();
        });
}

// Works like BuyMainPack, but needs a bundle, marks all its packages bought and reports the bundle
// where the other reports the package.
void PackVipOfferService::BuyPackBundle(BundleCallback callback) {
    const auto sold = currentOffer_;
    if (!sold || !sold->Bundle) return;
    const auto product = sold->BundlePackProduct();
    if (!product) return;
    ShowLocker();
    std::weak_ptr<PackVipOfferService> weak = weak_from_this();
    auto hide = deps_.hideLoadingLocker;
    Economy::QuintaraShop::BuyWithIAP(
        *product, [weak, sold, callback, hide](const Economy::QuintaraShop::PurchaseResult& result) {
            // The sold offer keeps its bundle alive until the answer, even if another offer has
            // become current.
            const auto bundle = sold->Bundle;
            if (result.Succeeded) {
                if (auto self = weak.lock()) {
                    self->deps_.model->Persistence()->BuyPackages(bundle->PacksInBundle);
                    self->EndSoldOffer(sold);
                    self->bundleBuy_.Invoke(bundle);
                }
            }
            if (callback) callback(result.Succeeded, bundle, result.FailureReason);
            // Comes last on both outcomes, so the locker covers the screen until the callback has
            // returned.
            if (hide) hide();
        });
}

}  // namespace Quintara::Economy::Vip
