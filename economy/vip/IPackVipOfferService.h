#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/store/IIAPManager.h"
#include "engine/core/Subscription.h"
#include "persistence/dao/PackVipBundleOfferDao.h"

namespace Quintara::Content {
class PackageConfig;
}

namespace Quintara::Economy::Vip {

class PackVipOffer;
struct PackVipBundle;

// The pack-VIP bundle offer: a timed offer, started by completing a trigger package, that sells a
// main package or a bundle of packages through the store. Registered in GameServices.
class IPackVipOfferService {
public:
    using OfferChangeHandler = std::function<void(std::shared_ptr<const PackVipOffer>,
                                                  const std::optional<Persistence::PackVipBundleOfferDao>&)>;
    using MainPackCallback = std::function<void(bool succeeded, std::shared_ptr<const Content::PackageConfig> pack,
                                                Economy::IAPFailureReason failureReason)>;
    using BundleCallback = std::function<void(bool succeeded, std::shared_ptr<const PackVipBundle> bundle,
                                              Economy::IAPFailureReason failureReason)>;

    virtual ~IPackVipOfferService() = default;

    // The feature is on and the player is not VIP.
    virtual bool IsActive() = 0;
    virtual bool HasOffer() const = 0;
    virtual std::shared_ptr<const PackVipOffer> CurrentPackVipOffer() const = 0;
    virtual const std::optional<Persistence::PackVipBundleOfferDao>& CurrentPackVipBundleOfferDao() const = 0;
    // Starts the offer a just completed package triggers; true when one started (onClose then runs
    // when its popup closes, or at once without autoOpenOffer).
    virtual bool CheckTrigger(const std::string& completedPackId, std::function<void()> onClose,
                              bool autoOpenOffer) = 0;
    virtual bool IsPackageInOffer(const std::string& packageId) const = 0;
    virtual void BuyMainPack(MainPackCallback callback) = 0;
    virtual void BuyPackBundle(BundleCallback callback) = 0;
    // The package's bundle credit is above 0 (whether or not the service is active).
    virtual bool IsPackBundleInCredits(const std::string& packageId) = 0;
    // Expires the rows whose time ran out and loads the running offer.
    virtual void Update() = 0;
    // Now on the device clock the offers count on, in Unix seconds.
    virtual std::int64_t Now() = 0;

    // (offer, row); both none when the offer went away.
    [[nodiscard]] virtual Engine::Subscription OnOfferChange(OfferChangeHandler handler) = 0;
    [[nodiscard]] virtual Engine::Subscription OnOfferMainPackBuy(std::function<void(const std::string&)> handler) = 0;
    [[nodiscard]] virtual Engine::Subscription OnOfferPackBundleBuy(
        std::function<void(std::shared_ptr<const PackVipBundle>)> handler) = 0;
};

}  // namespace Quintara::Economy::Vip
