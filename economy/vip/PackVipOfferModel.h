#pragma once
#include <memory>

#include "economy/vip/IPackVipOfferModel.h"

namespace Quintara::Persistence {
class IDatabase;
}

namespace Quintara::Economy::Vip {

// Keeps the configuration (initialised here) and a row store over the game database.
class PackVipOfferModel : public IPackVipOfferModel {
public:
    PackVipOfferModel(std::shared_ptr<PackVipOfferConfig> config, std::shared_ptr<Persistence::IDatabase> database);

    std::shared_ptr<PackVipOfferConfig> Config() const override { return config_; }
    std::shared_ptr<IPackVipOfferPersistence> Persistence() const override { return persistence_; }

private:
    std::shared_ptr<PackVipOfferConfig> config_;
    std::shared_ptr<IPackVipOfferPersistence> persistence_;
};

}  // namespace Quintara::Economy::Vip
