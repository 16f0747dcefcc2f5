#pragma once
#include <memory>

#include "framework/app/IKVAppComponent.h"

namespace KVKit {
class KVAppLifecycleManager;
}

namespace Quintara::Economy {

// The shop library's entry points.
class KVShop {
public:
    // The shop library's start-up hook, run at the end of the framework's module creation: makes
    // the credit module and registers it with the lifecycle manager (as the last module). Later
    // calls return the module already made and register nothing.
    static std::shared_ptr<KVKit::IKVAppComponent> Initialize(KVKit::KVAppLifecycleManager& lifecycleManager);

    // Forgets the credit module (tests).
    static void ResetForTesting();

private:
    static inline std::shared_ptr<KVKit::IKVAppComponent> creditManager_;
};

}  // namespace Quintara::Economy
