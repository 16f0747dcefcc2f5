#pragma once
#include "platform/store/StoreService.h"

namespace Platform {

// The store service of the Linux build: there is no app store here. Starting it answers at once
// that purchasing is unavailable; it never delivers a purchase.
class LinuxStoreService : public IStoreService {
public:
    void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) override;
};

}  // namespace Platform
