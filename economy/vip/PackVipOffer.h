#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/vip/PackVipBundle.h"
#include "economy/vip/PackVipOfferRemoteConfig.h"

namespace Quintara::Economy {
class KVProductProtected;
}

namespace Quintara::Economy::Vip {

// One usable pack-VIP offer: a remote offer joined with its bundle.
class PackVipOffer {
public:
    // The classic campaign's configuration of a package; none when the campaign or the package is
    // missing.
    using PackageLookup = std::function<std::shared_ptr<const Content::PackageConfig>(const std::string& packageId)>;

    PackVipOffer(const PackVipOfferItemRemoteConfig& item, std::shared_ptr<const PackVipBundle> bundle,
                 PackageLookup classicPackage = nullptr);
    PackVipOffer(std::string packIdTrigger, std::string mainPackId, std::shared_ptr<const PackVipBundle> bundle,
                 PackageLookup classicPackage = nullptr);

    bool IsActive = false;
    std::int32_t OfferDuration = 0;  // hours
    std::string PackIdTrigger;
    std::string MainPackId;
    std::string MainPackProductId;
    std::shared_ptr<const PackVipBundle> Bundle;
    std::string BundleProductId;

    std::shared_ptr<const Content::PackageConfig> MainPackConfig() const;
    // The shop's products; none without a shop, for an empty id or one the shop lacks.
    std::shared_ptr<Economy::KVProductProtected> MainPackProduct() const;
    std::shared_ptr<Economy::KVProductProtected> BundlePackProduct() const;

private:
    PackageLookup classicPackage_;
};

}  // namespace Quintara::Economy::Vip
