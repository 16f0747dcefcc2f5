/*
 * Asks the player to confirm leaving the cloud save and performs the logout. OpenPopup packs the
 * opener's action into the scene arguments, Start fetches them and ties the action to the closing
 * of the popup, and RunLogout closes it once the player is logged out.
 */
#include "screens/cloud/WantCloudDesyncGraphics.h"

#include <exception>

#include "accounts/login/ISocialLoginProvider.h"
#include "engine/core/Debug.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Cloud {

using ServiceLocator::GameServices;

void WantCloudDesyncGraphics::OpenPopup(std::function<void()> onDesync) {
    auto arguments = std::make_shared<Popups::GenericConfirmationSceneArguments>();
    arguments->ConfirmAction = std::move(onDesync);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupWantCloudDesync,
                          Constants::SceneNames::PopupWantCloudDesync, Engine::LoadSceneMode::Additive, arguments);
}

void WantCloudDesyncGraphics::Start() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        sceneArguments = loader->GetSceneArguments<Popups::GenericConfirmationSceneArguments>(
            Constants::AssetBundleNames::PopupWantCloudDesync, Constants::SceneNames::PopupWantCloudDesync);
    auto arguments = sceneArguments;
    // The handler keeps the arguments alive itself and doesn't touch the popup.
    OnPopupClosed.push_back([arguments] {
        if (arguments && arguments->ConfirmAction) arguments->ConfirmAction();
    });
}

void WantCloudDesyncGraphics::OnDisconnectClick() { RunLogout(); }

KVKit::Task<void> WantCloudDesyncGraphics::RunLogout() {
    // The popup may be destroyed while the logout is awaited, so `self` is tested before the popup
    // is used again.
    const Engine::Ref<WantCloudDesyncGraphics> self(this);
    auto login = GameServices::GetService<Login::ISocialLoginProvider>();
    if (login) {
        try {
            auto logout = login->Logout();
            co_await logout;
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[WantCloudDesyncGraphics] Logout failed: ") + e.what());
        }
    }
    if (!self) co_return;
    // The login state decides, not the exception: a logout that throws but leaves the player
    // logged out closes the popup, and one that returns normally while still logged in reports the
    // error.
    if (!login || login->IsLoggedIn()) {
        Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::CloudSyncError, nullptr);
        co_return;
    }
    self->ClosePopup();
}

}  // namespace Quintara::Cloud
