#include "economy/KVShop.h"

#include "economy/CreditManagerPlaceholder.h"
#include "framework/app/KVAppLifecycleManager.h"

namespace KVKit {

std::shared_ptr<IKVAppComponent> KVShop::Initialize(KVAppLifecycleManager& lifecycleManager) {
    if (creditManager_) return creditManager_;
    creditManager_ = std::make_shared<CreditManagerPlaceholder>();
    lifecycleManager.RegisterModule(creditManager_);
    return creditManager_;
}

void KVShop::ResetForTesting() { creditManager_.reset(); }

}  // namespace KVKit
