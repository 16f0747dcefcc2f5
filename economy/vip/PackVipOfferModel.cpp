/*
 * Ties the configuration to the row store and initialises the configuration during construction,
 * so the remote configuration must be in GameServices before a model is made.
 */
#include "economy/vip/PackVipOfferModel.h"

#include "economy/vip/PackVipOfferConfig.h"
#include "economy/vip/PackVipOfferPersistence.h"

namespace Quintara::Economy::Vip {

PackVipOfferModel::PackVipOfferModel(std::shared_ptr<PackVipOfferConfig> config,
                                     std::shared_ptr<Persistence::IDatabase> database)
    : config_(config ? std::move(config) : std::make_shared<PackVipOfferConfig>()),
      persistence_(std::make_shared<PackVipOfferPersistence>(std::move(database))) {
    // A null config was replaced by an empty one, so this call has an object; without bundles it
    // yields no offers.
    config_->Init();
}

}  // namespace Quintara::Economy::Vip
