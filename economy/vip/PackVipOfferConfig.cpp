/*
 * Builds lookup tables from the authored bundles and the remote record. Init goes through the
 * bundles first, because each remote offer is then matched to one by id. AllPackBundles and
 * classicPackage must be set before Init: the tables and the offers take their values at that
 * moment.
 */
#include "economy/vip/PackVipOfferConfig.h"

#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "startup/services/GameServices.h"

namespace Quintara::Economy::Vip {

void PackVipOfferConfig::Init() {
    auto remote = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remote) return;
    // A missing record leaves this empty, which turns IsActive off; the tables are not touched
    // then.
    remoteConfig = remote->GetValue<PackVipOfferRemoteConfig>(PackVipOfferRemoteConfig::KEY);
    if (!remoteConfig) return;

    allPackBundlesDictionary.clear();
    packsByBundle.clear();
    for (const auto& bundle : AllPackBundles) {
        if (!bundle) continue;
        // A second bundle with the same id is skipped whole, so its packages get no entry in
        // packsByBundle.
        if (!allPackBundlesDictionary.emplace(bundle->Id, bundle).second) {
            Engine::Debug::LogWarning("[PackVipOfferConfig] Bundle " + bundle->Id + " is listed twice");
            continue;
        }
        // emplace does not overwrite: a package listed in two bundles stays with the earlier one.
        for (const auto& pack : bundle->PacksInBundle)
            if (pack) packsByBundle.emplace(pack->Id, bundle);
    }

    offers.clear();
    offersInOrder_.clear();
    for (const auto& item : remoteConfig->Offers) {
        const auto bundle = allPackBundlesDictionary.find(item.BundleId);
        if (bundle == allPackBundlesDictionary.end()) continue;
        auto offer = std::make_shared<const PackVipOffer>(item, bundle->second, classicPackage);
        // Only an accepted offer reaches offersInOrder_. If trigger A names bundle X and then
        // bundle Y, the second is dropped and GetOfferByBundleId("Y") does not find it.
        if (!offers.emplace(item.PackIdTrigger, offer).second) {
            Engine::Debug::LogWarning("[PackVipOfferConfig] Trigger package " + item.PackIdTrigger +
                                      " starts two offers: the first is kept");
            continue;
        }
        offersInOrder_.push_back(std::move(offer));
    }
}

std::shared_ptr<const PackVipOffer> PackVipOfferConfig::GetOfferByPackTrigger(const std::string& id) const {
    const auto it = offers.find(id);
    return it == offers.end() ? nullptr : it->second;
}

std::shared_ptr<const PackVipOffer> PackVipOfferConfig::GetOfferByBundleId(const std::string& bundleId) const {
    for (const auto& offer : offersInOrder_)
        if (offer->Bundle && offer->Bundle->Id == bundleId) return offer;
    return nullptr;
}

std::shared_ptr<const PackVipBundle> PackVipOfferConfig::GetBundleOfPackage(const std::string& packId) const {
    const auto it = packsByBundle.find(packId);
    return it == packsByBundle.end() ? nullptr : it->second;
}

}  // namespace Quintara::Economy::Vip
