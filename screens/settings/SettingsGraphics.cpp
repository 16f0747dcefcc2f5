/*
 * Runs the settings popup: language, notifications, legal links, cloud prompts and restoring
 * purchases. OnAwake subscribes to the controls and queues two handlers for closing; Start then
 * fills the language list and labels and hides the rows that are not offered. Changing the
 * language or the notification switch sets madeChanges, and closing the popup uploads the save
 * only if that flag is set. Services are looked up when needed, and a missing one makes its action
 * do nothing.
 */
#include "screens/settings/SettingsGraphics.h"

#include <algorithm>
#include <exception>

#include "accounts/ICloudSaveClient.h"
#include "economy/KVShop.h"
#include "economy/shop/ShopProductsUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVApp.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/privacy/IPrivacyPolicy.h"
#include "framework/util/TextFormat.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/cloud/WantCloudDesyncGraphics.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/ToastMessage.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Settings {

using OstrelLocalization::UI::Localization;
using ServiceLocator::GameServices;

namespace {
// The Hide helpers accept unset objects, so a layout without one of these controls needs no
// special case.
void Hide(Engine::GameObject* object) {
    if (object) object->SetActive(false);
}
template <class T>
void Hide(const Engine::Ref<T>& component) {
    if (auto* c = component.Get()) Hide(c->gameObject());
}
// Hides the object around the control, so that whatever shares that parent, such as a caption,
// goes with it.
template <class T>
void HideParent(const Engine::Ref<T>& component) {
    if (auto* c = component.Get())
        if (auto* parent = c->gameObject()->parent()) Hide(parent);
}
std::shared_ptr<KVKit::IPrivacyPolicy> Privacy() {
    return KVKit::KVApp::ModuleAs<KVKit::IPrivacyPolicy>(KVKit::KVApp::PrivacyPolicy);
}
}  // namespace

// Moves through the list in a circle. In C++ the remainder of a negative number is negative, hence
// the second addition: with 5 languages, index 0 and step -1 give -1, then 4, while index 4 and
// step 1 give 0. An index outside the list enters at the first entry for a positive step and at
// the last otherwise. An empty list leaves the index alone.
int SettingsGraphics::StepLanguage(int index, int step, int count) {
    if (count <= 0) return index;
    if (index < 0 || index >= count) return step > 0 ? 0 : count - 1;
    return ((index + step) % count + count) % count;
}

void SettingsGraphics::OnAwake() {
    // The subscriptions are kept in fields so that DeregisterListeners can let go of them. This
    // callback captures a plain this, so it must not outlive the popup.
    if (auto* toggle = notificationsToggle.Get())
        toggleListener_ = toggle->onValueChanged.Subscribe([this](bool isOn) { OnNotificationsToggleChanged(isOn); });
    if (auto* link = privacyPolicyTextButton.Get())
        privacyListener_ = link->onClick.Subscribe([] {
            const auto privacy = Privacy();
            Popups::ToastMessage::SayWhenNotOpened(privacy && privacy->OpenPrivacyPolicy());
        });
    if (auto* link = termsOfServiceTextButton.Get())
        termsListener_ = link->onClick.Subscribe([] {
            const auto privacy = Privacy();
            Popups::ToastMessage::SayWhenNotOpened(privacy && privacy->OpenTermsOfService());
        });
    // Hides the switch with its row although the listener stays subscribed, so a change of value
    // from code would still be handled.
    HideParent(notificationsToggle);
    UpdateLoginStatus();
    // The close handlers test this reference first, because they are stored in a list and run
    // later.
    const Engine::Ref<SettingsGraphics> self(this);
    OnPopupClosed.push_back([self] {
        if (self) self->DeregisterListeners();
    });
    OnPopupClosed.push_back([self] {
        if (self) self->TryUploadSave();
    });
}

void SettingsGraphics::Start() {
    // No language list is treated as an empty one, which MoveLanguage handles by doing nothing.
    languagesList = Localization::Languages().value_or(std::vector<std::string>{});
    const auto current = std::find(languagesList.begin(), languagesList.end(), Localization::CurrentLanguage());
    // -1 marks a current language that is not in the list. StepLanguage treats it as out of range,
    // so with 3 languages the next step forward picks index 0 and a step back picks index 2.
    languageSelectorIndex =
        languagesList.empty() ? 0 : (current == languagesList.end() ? -1 : int(current - languagesList.begin()));

    // An active subscription takes precedence over lifetime VIP, and a player with neither gets an
    // empty label. Without the service the label keeps its text.
    if (auto vip = GameServices::GetService<Economy::Vip::IVipService>())
        if (auto* label = VipStatus.Get())
            label->text = vip->HasActiveSubscription() ? VIP_SUBSCRIPTION_TEXT
                          : vip->IsLifetimeVip()       ? VIP_LIFETIME_TEXT
                                                       : "";
    if (auto* label = VersionText.Get())
        label->text = KVKit::TextFormat::Format(VERSION_FORMAT, Engine::Application::Version(),
                                                KVKit::BuildConfig::Get().versionCode);
    // Hidden here regardless of the player's state. The terms link keeps the listener it got in
    // OnAwake.
    HideParent(termsOfServiceTextButton);
    Hide(privacySettingsButton);
    Hide(UserIDText);
}

void SettingsGraphics::MoveLanguage(int step) {
    const int count = static_cast<int>(languagesList.size());
    if (count == 0) return;  // nothing to move through: the language stays
    // The index must be stepped before it is used, since it may still be -1 from Start. With a
    // single language the step lands on the same entry and still counts as a change.
    languageSelectorIndex = StepLanguage(languageSelectorIndex, step, count);
    Localization::SetCurrentLanguage(languagesList[languageSelectorIndex]);
    madeChanges = true;
}

void SettingsGraphics::OnNotificationsToggleChanged(bool isOn) {
    // Set before the try block, so the save is uploaded on closing even if the notification system
    // throws.
    madeChanges = true;
    try {
        auto& notifications = KVKit::KVNotificationSystem::instance();
        if (isOn) {
            // Permission is requested before notifications are enabled. The analytics event below
            // is sent only if none of these calls throws.
            notifications.RequestNotificationPermission();
            notifications.EnableNotifications();
        } else {
            notifications.DisableNotifications();
        }
        Analytics::QuintaraAmplitudeAnalytics::NotificationState::Send();
    } catch (const std::exception& error) {
        // The notification system could not be made (not configured): the switch changes nothing.
        Engine::Debug::LogError(std::string("[SettingsGraphics] Notifications unavailable: ") + error.what());
    }
}

// Both buttons are hidden whatever the login state is. It runs on awake and again after either
// cloud popup reports back, so it is the one place to change if the buttons should depend on that
// state.
void SettingsGraphics::UpdateLoginStatus() {
    Hide(facebookLoginButton);
    Hide(facebookLogoutButton);
}

void SettingsGraphics::FacebookLogin() {
    // The settings may be closed before the cloud popup calls back, so the callback checks the
    // reference first.
    const Engine::Ref<SettingsGraphics> self(this);
    Cloud::WantCloudSyncGraphics::OpenPopup([self] {
        if (self) self->UpdateLoginStatus();
    });
}

void SettingsGraphics::FacebookLogout() {
    const Engine::Ref<SettingsGraphics> self(this);
    Cloud::WantCloudDesyncGraphics::OpenPopup([self] {
        if (self) self->UpdateLoginStatus();
    });
}

// Loaded additively, so the settings stay open beneath the consent popup.
void SettingsGraphics::ShowGDPRPrivacySettings() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupPrivacyPolicyGDPR,
                          Constants::SceneNames::PopupPrivacyPolicyGDPR, Engine::LoadSceneMode::Additive);
}

void SettingsGraphics::AttemptToRestorePurchases() {
    auto shop = Economy::KVShop::Shop();
    if (!shop) return;  // the store side is not created in this edition
    const Engine::Ref<SettingsGraphics> self(this);
    // Both outcomes end in RestoreProducts. After a success its result is ignored and the success
    // popup is shown. After a failure the result decides: true still shows the success popup,
    // false shows the purchase failure. Neither path goes that far once the settings popup is
    // gone.
    shop->RestorePurchases()
        .Then([self] {
            if (!self) return;
            // The shop's one restore rule: a balance the player holds is never lowered, and soft
            // currency never comes back.
            Economy::ShopProductsUtils::RestoreProducts();
            Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PurchaseFeedbackMessageEnum::Default, nullptr);
        })
        .Catch([self](const std::exception& error) {
            // Logged before the check on self, so the failure is recorded even if the player has
            // already closed the settings.
            Engine::Debug::LogError(std::string("Restore Purchases has failed: ") + error.what());
            if (!self) return;
            if (Economy::ShopProductsUtils::RestoreProducts()) {
                Popups::PopupPurchaseSuccessGraphics::OpenPopup(Popups::PurchaseFeedbackMessageEnum::Default, nullptr);
                return;
            }
            Engine::Debug::LogError("Manual restore purchases has failed: No products to restore!");
            Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
        });
}

void SettingsGraphics::LikeUs() {
    // A link that could not be opened is reported to the player by a toast.
    Popups::ToastMessage::SayWhenNotOpened(Engine::Application::OpenURL(veltroFacebookPageURL));
}

// Replaces the handles stored by OnAwake with empty ones. A listener added there needs its own
// line here.
void SettingsGraphics::DeregisterListeners() {
    toggleListener_ = {};
    privacyListener_ = {};
    termsListener_ = {};
}

// Closing without a change sends nothing. The flag covers language and notification changes, so a
// new setting that belongs in the save has to set it too.
void SettingsGraphics::TryUploadSave() {
    if (!madeChanges) return;
    if (auto cloud = GameServices::GetService<Accounts::ICloudSaveClient>()) cloud->Upload();
}

}  // namespace Quintara::Settings
