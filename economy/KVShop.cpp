#include "economy/KVShop.h"

#include "economy/CreditManagerPlaceholder.h"
#include "framework/app/KVAppLifecycleManager.h"

namespace Quintara::Economy {

std::shared_ptr<KVKit::IKVAppComponent> KVShop::Initialize(KVKit::KVAppLifecycleManager& lifecycleManager) {
    if (creditManager_) return creditManager_;
    creditManager_ = std::make_shared<CreditManagerPlaceholder>();
    lifecycleManager.RegisterModule(creditManager_);
    return creditManager_;
}

void KVShop::ResetForTesting() { creditManager_.reset(); }

}  // namespace Quintara::Economy
