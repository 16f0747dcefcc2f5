/*
 * Joins the values of a remote offer with its bundle. The bundle is held directly, while the main
 * package and the two store products are kept as ids and looked up again at each call, so callers
 * test for null each time.
 */
#include "economy/vip/PackVipOffer.h"

#include "economy/KVShop.h"
#include "economy/store/KVProduct.h"

namespace Quintara::Economy::Vip {

namespace {
// The empty id is turned away before the shop is asked.
std::shared_ptr<Economy::KVProductProtected> ShopProduct(const std::string& productId) {
    if (productId.empty()) return nullptr;
    auto shop = Economy::KVShop::Shop();
    return shop ? shop->GetProduct(productId) : nullptr;
}
}  // namespace

PackVipOffer::PackVipOffer(const PackVipOfferItemRemoteConfig& item, std::shared_ptr<const PackVipBundle> bundle,
                           PackageLookup classicPackage)
    : IsActive(item.IsActive),
      OfferDuration(item.OfferDuration),
      PackIdTrigger(item.PackIdTrigger),
      MainPackId(item.MainPackId),
      MainPackProductId(item.MainPackProductId),
      Bundle(std::move(bundle)),
      BundleProductId(item.BundleProductId),
      classicPackage_(std::move(classicPackage)) {}

// IsActive stays false, the duration 0 and both product ids empty, so such an offer has no
// products and PackVipOfferService::CheckTrigger does not start it.
PackVipOffer::PackVipOffer(std::string packIdTrigger, std::string mainPackId,
                           std::shared_ptr<const PackVipBundle> bundle, PackageLookup classicPackage)
    : PackIdTrigger(std::move(packIdTrigger)),
      MainPackId(std::move(mainPackId)),
      Bundle(std::move(bundle)),
      classicPackage_(std::move(classicPackage)) {}

std::shared_ptr<const Content::PackageConfig> PackVipOffer::MainPackConfig() const {
    // Calling an empty std::function throws, so an offer built without a lookup answers null here.
    return classicPackage_ ? classicPackage_(MainPackId) : nullptr;
}

std::shared_ptr<Economy::KVProductProtected> PackVipOffer::MainPackProduct() const {
    return ShopProduct(MainPackProductId);
}

std::shared_ptr<Economy::KVProductProtected> PackVipOffer::BundlePackProduct() const {
    return ShopProduct(BundleProductId);
}

}  // namespace Quintara::Economy::Vip
