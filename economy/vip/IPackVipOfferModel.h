#pragma once
#include <memory>

namespace Quintara::Economy::Vip {

class IPackVipOfferPersistence;
class PackVipOfferConfig;

// The pack-VIP offer's configuration and its row store.
class IPackVipOfferModel {
public:
    virtual ~IPackVipOfferModel() = default;
    virtual std::shared_ptr<PackVipOfferConfig> Config() const = 0;
    virtual std::shared_ptr<IPackVipOfferPersistence> Persistence() const = 0;
};

}  // namespace Quintara::Economy::Vip
