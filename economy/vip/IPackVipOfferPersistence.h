#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/dao/PackVipBundleOfferDao.h"

namespace Quintara::Content {
class PackageConfig;
}

namespace Quintara::Economy::Vip {

// The pack-VIP offer rows and the bought flags of the packages they sell.
class IPackVipOfferPersistence {
public:
    virtual ~IPackVipOfferPersistence() = default;

    // A new Active row, replacing an older row of the same trigger package.
    virtual Persistence::PackVipBundleOfferDao CreateOffer(const std::string& triggerPackId,
                                                           const std::string& bundleId,
                                                           const KVKit::DateTime& expireDate) = 0;
    virtual void UpdateOfferState(const std::string& triggerPackId, Persistence::PackVipBundleOfferState newState) = 0;
    virtual void UpdateOfferState(const std::optional<Persistence::PackVipBundleOfferDao>& offer) = 0;
    virtual std::optional<Persistence::PackVipBundleOfferDao> GetOfferById(const std::string& triggerPackId) = 0;
    virtual std::vector<Persistence::PackVipBundleOfferDao> GetOffersByState(
        Persistence::PackVipBundleOfferState state) = 0;
    // Sets Bought on the package's progress row, making the row when there is none yet.
    virtual void BuyPackage(const std::string& packId) = 0;
    virtual void BuyPackages(const std::vector<std::shared_ptr<const Content::PackageConfig>>& packs) = 0;
    virtual bool PackageIsBought(const std::string& packageId) = 0;
};

}  // namespace Quintara::Economy::Vip
