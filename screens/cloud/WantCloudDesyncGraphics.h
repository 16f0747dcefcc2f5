#pragma once
#include <functional>
#include <memory>

#include "framework/async/Task.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Quintara::Popups {
class GenericConfirmationSceneArguments;
}

namespace Quintara::Cloud {

// The disconnect-from-cloud-save popup: logs the player out; the opener's action runs once,
// however the popup closes. A logout that does not take effect reports a sync error and the popup
// stays open.
class WantCloudDesyncGraphics : public Popups::PopupBaseGraphics {
public:
    std::shared_ptr<Popups::GenericConfirmationSceneArguments> sceneArguments;

    // Loads the popup additively with fresh arguments whose ConfirmAction is onDesync.
    static void OpenPopup(std::function<void()> onDesync);
    using PopupBaseGraphics::OpenPopup;

    // Bound to the disconnect button.
    void OnDisconnectClick();

protected:
    void Start() override;

private:
    KVKit::Task<void> RunLogout();
};

}  // namespace Quintara::Cloud
