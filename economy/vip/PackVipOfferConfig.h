#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/vip/PackVipOffer.h"

namespace Quintara::Economy::Vip {

// The authored bundles joined with the remote record: the offers by trigger package, the bundles
// by id and the bundle that owns each package. Init builds them.
class PackVipOfferConfig {
public:
    std::vector<std::shared_ptr<const PackVipBundle>> AllPackBundles;
    // How an offer finds its main package in the classic campaign.
    PackVipOffer::PackageLookup classicPackage;

    std::map<std::string, std::shared_ptr<const PackVipOffer>> offers;
    std::map<std::string, std::shared_ptr<const PackVipBundle>> allPackBundlesDictionary;
    std::map<std::string, std::shared_ptr<const PackVipBundle>> packsByBundle;
    std::optional<PackVipOfferRemoteConfig> remoteConfig;

    // The feature switch; false while there is no remote record.
    bool IsActive() const { return remoteConfig && remoteConfig->IsActive; }

    // Reads the record from the remote configuration in GameServices and builds the tables. A
    // bundle id, a package or a trigger package named twice keeps its first entry (logged); an offer
    // naming an unknown bundle is left out.
    void Init();
    std::shared_ptr<const PackVipOffer> GetOfferByPackTrigger(const std::string& id) const;
    // The first offer, in the record's order, selling that bundle.
    std::shared_ptr<const PackVipOffer> GetOfferByBundleId(const std::string& bundleId) const;
    std::shared_ptr<const PackVipBundle> GetBundleOfPackage(const std::string& packId) const;

private:
    std::vector<std::shared_ptr<const PackVipOffer>> offersInOrder_;
};

}  // namespace Quintara::Economy::Vip
