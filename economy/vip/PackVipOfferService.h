#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/vip/DeviceClock.h"
#include "economy/vip/IPackVipOfferService.h"
#include "framework/util/Event.h"
#include "startup/services/DisposableService.h"

namespace Quintara::GameSignals {
class ISignalDispatcher;
}

namespace Quintara::Economy::Vip {

class IPackVipOfferModel;
class IVipService;

// The pack-VIP bundle offer over its model. It holds at most one current offer: the running row
// and the offer of its bundle. A newer offer ends the running one, buying its main package or its
// bundle ends it, and becoming VIP ends it; rows are never deleted. The times are Unix seconds of
// the device clock, the rows' ends stored as UTC.
class PackVipOfferService : public IPackVipOfferService, public std::enable_shared_from_this<PackVipOfferService> {
public:
    static constexpr float LoadingTimeOut = 20;
    static constexpr std::int64_t SecondsInHour = 3600;

    struct Dependencies {
        std::shared_ptr<IPackVipOfferModel> model;
        std::shared_ptr<GameSignals::ISignalDispatcher> signalDispatcher;
        std::shared_ptr<IVipService> vipService;
        std::shared_ptr<IDeviceClock> clock;                    // none: the system clock
        std::function<double(const std::string&)> creditValue;  // none: the credit store, 0 without
        std::function<void()> showLoadingLocker;                // with a 20-second time-out
        std::function<void()> hideLoadingLocker;
        // Opens the offer popup for the service; onClose runs when it closes. None: onClose runs
        // at once.
        std::function<void(std::shared_ptr<IPackVipOfferService>, std::function<void()>)> openOfferPopup;
    };

    explicit PackVipOfferService(Dependencies dependencies);
    // Creates the service, loads the running offer, registers it in GameServices under
    // IPackVipOfferService and hands it to the services controller.
    static Services::DisposableService Register(Dependencies dependencies);

    bool IsActive() override;
    bool HasOffer() const override { return currentOffer_ && currentRow_; }
    std::shared_ptr<const PackVipOffer> CurrentPackVipOffer() const override { return currentOffer_; }
    const std::optional<Persistence::PackVipBundleOfferDao>& CurrentPackVipBundleOfferDao() const override {
        return currentRow_;
    }
    bool CheckTrigger(const std::string& completedPackId, std::function<void()> onClose, bool autoOpenOffer) override;
    bool IsPackageInOffer(const std::string& packageId) const override;
    void BuyMainPack(MainPackCallback callback) override;
    void BuyPackBundle(BundleCallback callback) override;
    bool IsPackBundleInCredits(const std::string& packageId) override;
    void Update() override { TryLoadActiveOffers(); }

    Engine::Subscription OnOfferChange(OfferChangeHandler handler) override {
        return offerChange_.SubscribeScoped(std::move(handler));
    }
    Engine::Subscription OnOfferMainPackBuy(std::function<void(const std::string&)> handler) override {
        return mainPackBuy_.SubscribeScoped(std::move(handler));
    }
    Engine::Subscription OnOfferPackBundleBuy(
        std::function<void(std::shared_ptr<const PackVipBundle>)> handler) override {
        return bundleBuy_.SubscribeScoped(std::move(handler));
    }

    // The end of an offer started now that runs for `hours`.
    KVKit::DateTime ExpiryFromNow(std::int32_t hours);
    // Its time has run out: now is at or past its end.
    bool HasExpired(const Persistence::PackVipBundleOfferDao& row);
    std::int64_t Now() override;

    void Dispose();

private:
    void TryLoadActiveOffers();
    void RemoveCurrentOffer();
    void OnVipStatusChanged();
    // Marks the sold packages bought, ends the sold offer's row and, when it is still the current
    // one, the current offer.
    void EndSoldOffer(const std::shared_ptr<const PackVipOffer>& sold);
    void ShowLocker();

    Dependencies deps_;
    std::shared_ptr<const PackVipOffer> currentOffer_;
    std::optional<Persistence::PackVipBundleOfferDao> currentRow_;
    KVKit::Event<std::shared_ptr<const PackVipOffer>, const std::optional<Persistence::PackVipBundleOfferDao>&>
        offerChange_;
    KVKit::Event<const std::string&> mainPackBuy_;
    KVKit::Event<std::shared_ptr<const PackVipBundle>> bundleBuy_;
    Engine::Subscription vipStatusListener_;
};

}  // namespace Quintara::Economy::Vip
