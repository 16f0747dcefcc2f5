#pragma once
#include "framework/IKVAppComponent.h"

namespace KVKit {

// The shop library's credit module until the credit store is built: ready at once, holds no
// credits and does nothing else.
class CreditManagerPlaceholder : public IKVAppComponent {
public:
    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }
};

}  // namespace KVKit
