/*
 * Declares the database-backed row store, which PackVipOfferModel creates and hands out through
 * its interface.
 */
#pragma once
#include <memory>

#include "economy/vip/IPackVipOfferPersistence.h"

namespace Quintara::Persistence {
// A forward declaration is enough, as this header only holds a shared pointer to it.
class IDatabase;
}

namespace Quintara::Economy::Vip {

// The rows in the game database. Without a database every read is empty and every write is
// dropped.
class PackVipOfferPersistence : public IPackVipOfferPersistence {
public:
    // Shares ownership of the database; null is accepted.
    explicit PackVipOfferPersistence(std::shared_ptr<Persistence::IDatabase> gameDatabase);

    Persistence::PackVipBundleOfferDao CreateOffer(const std::string& triggerPackId, const std::string& bundleId,
                                                   const KVKit::DateTime& expireDate) override;
    // Takes the id, so it reads the stored row before writing it.
    void UpdateOfferState(const std::string& triggerPackId, Persistence::PackVipBundleOfferState newState) override;
    // Writes the row as given, without reading the stored one; an empty optional is ignored.
    void UpdateOfferState(const std::optional<Persistence::PackVipBundleOfferDao>& offer) override;
    std::optional<Persistence::PackVipBundleOfferDao> GetOfferById(const std::string& triggerPackId) override;
    std::vector<Persistence::PackVipBundleOfferDao> GetOffersByState(
        Persistence::PackVipBundleOfferState state) override;
    // An empty id is ignored.
    void BuyPackage(const std::string& packId) override;
    void BuyPackages(const std::vector<std::shared_ptr<const Content::PackageConfig>>& packs) override;
    bool PackageIsBought(const std::string& packageId) override;

private:
    // May be null, so a method tests it before use.
    std::shared_ptr<Persistence::IDatabase> database_;
};

}  // namespace Quintara::Economy::Vip
