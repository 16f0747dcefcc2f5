#pragma once

namespace KVKit {

// The contract of a framework module, driven by the app lifecycle manager.
class IKVAppComponent {
public:
    virtual ~IKVAppComponent() = default;

    // Starts the module; once per start-up run, in registration order.
    virtual void Initialize() = 0;
    // Stops the module; in reverse registration order on quit and on restart.
    virtual void Shutdown() = 0;
    // The app went to the background (reverse order).
    virtual void NotifyAppPause() = 0;
    // The app came back (registration order).
    virtual void NotifyAppResume() = 0;
    // The app gained focus (registration order).
    virtual void NotifyGotFocus() = 0;
    // The app lost focus (reverse order).
    virtual void NotifyLostFocus() = 0;
    // Writes pending state to storage now (registration order).
    virtual void ForcePersist() = 0;
    // True once the module is ready; start-up waits for it after Initialize.
    virtual bool Initialized() const = 0;
};

}  // namespace KVKit
