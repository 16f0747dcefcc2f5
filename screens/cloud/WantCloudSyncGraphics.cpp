/*
 * Logs the player in with Facebook or Apple and then syncs the cloud save. Start fetches the
 * services and the opener's action and wires the buttons; a click leads through Login to RunLogin,
 * which locks the buttons, shows the loading indicator, logs in and syncs. A failed login closes
 * the popup, while a failed or cancelled sync logs the player out again and unlocks the buttons.
 * As RunLogin suspends several times, it works on local copies and tests `self` before it touches
 * the popup after a wait for login, sync or logout.
 */
#include "screens/cloud/WantCloudSyncGraphics.h"

#include <exception>

#include "accounts/ICloudSaveClient.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "framework/app/InfoSetter.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Cloud {

using Accounts::QuintaraCloudSyncResult;
using Popups::FailedActionGraphics;
using Popups::FailedActionType;
using ServiceLocator::GameServices;

void WantCloudSyncGraphics::OpenPopup(std::function<void()> onSync) {
    auto arguments = std::make_shared<Popups::GenericConfirmationSceneArguments>();
    arguments->ConfirmAction = std::move(onSync);
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupWantCloudSync, Constants::SceneNames::PopupWantCloudSync,
                          Engine::LoadSceneMode::Additive, arguments);
}

void WantCloudSyncGraphics::Start() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        sceneArguments = loader->GetSceneArguments<Popups::GenericConfirmationSceneArguments>(
            Constants::AssetBundleNames::PopupWantCloudSync, Constants::SceneNames::PopupWantCloudSync);
    auto arguments = sceneArguments;
    // Hangs on the closing, so the opener's action runs after a failed login too.
    OnPopupClosed.push_back([arguments] {
        if (arguments && arguments->ConfirmAction) arguments->ConfirmAction();
    });
    loginService = GameServices::GetService<Login::ISocialLoginProvider>();
    loadingIndicator = GameServices::GetService<SceneManagement::ILoadingIndicator>();
    if (auto* button = FacebookLoginButton.Get())
        facebookClick_ = button->onClick.Subscribe([this] { Login(Accounts::Providers::Facebook); });
    auto* apple = AppleLoginButton.Get();
    // Without a login service the Apple button is hidden, while Facebook stays and its click ends
    // in a logged error.
    if (apple && loginService && loginService->IsValidIOSVersion())
        appleClick_ = apple->onClick.Subscribe([this] { Login(Accounts::Providers::Apple); });
    else if (apple)
        apple->gameObject()->SetActive(false);
}

void WantCloudSyncGraphics::SetButtonsInteractable(bool interactable) {
    if (auto* button = FacebookLoginButton.Get()) button->interactable = interactable;
    if (auto* button = AppleLoginButton.Get()) button->interactable = interactable;
}

// The returned task is dropped and nobody awaits it, so failures of login, sync and logout are
// caught inside RunLogin.
void WantCloudSyncGraphics::Login(Accounts::Providers provider) { RunLogin(provider); }

KVKit::Task<void> WantCloudSyncGraphics::RunLogin(Accounts::Providers provider) {
    const Engine::Ref<WantCloudSyncGraphics> self(this);
    auto login = loginService;
    auto loading = loadingIndicator;
    if (!login) {
        Engine::Debug::LogError("[WantCloudSyncGraphics] No social login provider");
        co_return;
    }
    // Both are locked, so a second login can't start while this one is waiting.
    SetButtonsInteractable(false);
    if (loading) {
        auto shown = loading->InSceneActionLoading();
        co_await shown;
    }
    bool loggedIn = false;
    try {
        auto attempt = provider == Accounts::Providers::Apple ? login->AppleLogin() : login->FacebookLogin();
        loggedIn = co_await attempt;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[WantCloudSyncGraphics] Login failed: ") + e.what());
    }
    if (!self) {
        // The indicator was shown by this run, so it must be hidden here although the popup is
        // gone.
        if (loading) loading->Hide();
        co_return;
    }
    if (!loggedIn) {
        // The error popup waits until this one has closed, and the indicator stays up until then.
        // The handler captures `loading` by copy because it may run after this coroutine has
        // ended.
        self->OnPopupClosed.push_back([loading] {
            FailedActionGraphics::OpenPopup(FailedActionType::CloudSyncError, nullptr);
            if (loading) loading->Hide();
        });
        self->ClosePopup();
        co_return;
    }

    // The outcome decides what follows; a failure of the sync or of its handling is a sync error.
    bool failed = false;
    bool cancelled = false;
    try {
        auto cloud = GameServices::GetService<Accounts::ICloudSaveClient>();
        if (!cloud) throw std::runtime_error("no cloud-save client");
        auto sync = cloud->Sync();
        const auto result = co_await sync;
        switch (result) {
            case QuintaraCloudSyncResult::Remote:
            case QuintaraCloudSyncResult::Migration:
                break;  // the app restarts with the restored save
            case QuintaraCloudSyncResult::Cancel:
                cancelled = true;
                break;
            case QuintaraCloudSyncResult::Fail:
                failed = true;
                break;
            case QuintaraCloudSyncResult::Local:
            case QuintaraCloudSyncResult::Ignore:
                if (self) self->ClosePopup();
                break;
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[WantCloudSyncGraphics] Sync failed: ") + e.what());
        // Logout has to be awaited and C++ allows no co_await in a catch block, so the flag
        // carries the failure out to the code below.
        failed = true;
    }
    if (cancelled || failed) {
        if (cancelled) Engine::Debug::LogError("CloudSave cancelled by user.");
        FailedActionGraphics::OpenPopup(
            cancelled ? FailedActionType::CloudSyncCancel : FailedActionType::CloudSyncError, nullptr);
        try {
            // The login worked but the sync didn't, so the player is logged out again. The buttons
            // unlock after that, so that a new attempt can't overlap the logout.
            auto logout = login->Logout();
            co_await logout;
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[WantCloudSyncGraphics] Logout failed: ") + e.what());
        }
        if (self) self->SetButtonsInteractable(true);
    }
    // Reached after any sync outcome, with or without the popup; the earlier returns skip the
    // login update.
    if (loading) loading->Hide();
    KVKit::InfoSetter::UpdateOrRescheduleLogin();
}

}  // namespace Quintara::Cloud
