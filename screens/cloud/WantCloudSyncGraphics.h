#pragma once
#include <functional>
#include <memory>

#include "accounts/Providers.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "framework/async/Task.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
}
namespace Quintara::Login {
class ISocialLoginProvider;
}
namespace Quintara::SceneManagement {
class ILoadingIndicator;
}
namespace Quintara::Popups {
class GenericConfirmationSceneArguments;
}

namespace Quintara::Cloud {

// The connect-to-cloud-save popup: logs the player in with the social network (or with Sign in
// with Apple where the device has it) and then runs a cloud sync. The opener's action runs once,
// however the popup closes.
class WantCloudSyncGraphics : public Popups::PopupBaseGraphics {
public:
    Engine::Ref<Engine::Button> FacebookLoginButton;
    Engine::Ref<Engine::Button> AppleLoginButton;
    std::shared_ptr<Popups::GenericConfirmationSceneArguments> sceneArguments;

    // Loads the popup additively with fresh arguments whose ConfirmAction is onSync.
    static void OpenPopup(std::function<void()> onSync);
    using PopupBaseGraphics::OpenPopup;

protected:
    void Start() override;

private:
    // Starts a login with the provider, not waited for.
    void Login(Accounts::Providers provider);
    KVKit::Task<void> RunLogin(Accounts::Providers provider);
    void SetButtonsInteractable(bool interactable);

    std::shared_ptr<Login::ISocialLoginProvider> loginService;
    std::shared_ptr<SceneManagement::ILoadingIndicator> loadingIndicator;
    Engine::Subscription facebookClick_;
    Engine::Subscription appleClick_;
};

}  // namespace Quintara::Cloud
