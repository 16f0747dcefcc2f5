#pragma once
#include "framework/app/IKVAppComponent.h"

namespace KVKit {

// A module with nothing to start, stop or persist: ready at once, it ignores the app's life-cycle
// notifications. Stand-in modules derive from it and implement only their own interface.
class KVIdleModule : public IKVAppComponent {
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
