#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "economy/shop/QuintaraShop.h"
#include "economy/vip/DeviceClock.h"
#include "economy/vip/PackVipOfferRemoteConfig.h"
#include "engine/core/Subscription.h"
#include "framework/util/Event.h"
#include "persistence/dao/VipLifetimeOfferDao.h"

namespace Quintara::Persistence {
class IDatabase;
}
namespace Quintara::Economy {
class KVProduct;
}

namespace Quintara::Economy::Vip {

class IVipService;

// The lifetime VIP offer: lifetime VIP at a discount for a limited time. It becomes due some hours
// after the player first has enough classic stars, starts when a screen starts it and runs for the
// configured hours. Both moments live in one row, as 64-bit Unix seconds of the device clock.
class VipLifetimeOffer {
public:
    static constexpr int lifetimeOfferSaveId = 1;
    static constexpr std::int64_t secondsInHour = 3600;
    static constexpr float LoadingTimeOut = 20;

    struct Dependencies {
        std::weak_ptr<Economy::Vip::IVipService> vipService;  // gone: counted as VIP
        std::shared_ptr<const KVProduct> vipLifetimeProduct;
        std::shared_ptr<Persistence::IDatabase> database;  // none: the game database in GameServices
        // None: read from the remote configuration in GameServices.
        std::optional<Economy::Vip::VipLifetimeOfferRemoteConfig> remoteConfig;
        std::shared_ptr<Economy::Vip::IDeviceClock> clock;  // none: the system clock
        std::function<int()> classicStars;         // the classic campaign's stars; none: 0
        // Listens to the first completions of levels, telling whether the level is a classic one.
        std::function<Engine::Subscription(std::function<void(bool classicLevel)>)> listenToNewLevelCompleted;
        std::function<void()> showLoadingLocker;  // with a 20-second time-out
        std::function<void()> hideLoadingLocker;
    };

    explicit VipLifetimeOffer(Dependencies dependencies);

    bool IsOfferTriggerable() const;
    bool IsTimeConditionMet() const;
    bool IsOfferActive() const;
    std::int64_t GetRemainingOfferTime() const;
    std::int64_t GetElapsedTime(std::int64_t startTime) const;
    void StartOffer();
    bool HasEnoughStars() const;
    void SaveTimeConditionsWereMet();
    // The store purchase of the discounted product; the callback gets the store's answer. Without
    // the product nothing is bought and the callback is told it failed.
    void Buy(IAPPurchaseCompleted callback) const;
    void OnNewLevelCompleted(bool classicLevel);

    [[nodiscard]] Engine::Subscription OnStartVipOfferLifetime(
        std::function<void(const Persistence::VipLifetimeOfferDao&)> handler) {
        return startEvent_.SubscribeScoped(std::move(handler));
    }

    const std::shared_ptr<const KVProduct>& VipLifetimeProduct() const { return vipLifetimeProduct_; }
    const std::shared_ptr<const KVProduct>& VipLifetimeOfferProduct() const { return vipLifetimeOfferProduct_; }
    std::int32_t PriceDiscountPercent() const { return remoteConfig ? remoteConfig->discountPercentage : 0; }

    std::optional<Economy::Vip::VipLifetimeOfferRemoteConfig> remoteConfig;
    Persistence::VipLifetimeOfferDao offerDao;

private:
    bool IsVip() const;
    void Save();
    std::int64_t Now() const { return deps_.clock->NowUnixSeconds(); }

    Dependencies deps_;
    std::shared_ptr<const KVProduct> vipLifetimeProduct_;
    std::shared_ptr<const KVProduct> vipLifetimeOfferProduct_;
    KVKit::Event<const Persistence::VipLifetimeOfferDao&> startEvent_;
    Engine::Subscription levelListener_;
};

}  // namespace Quintara::Economy::Vip
