#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "screens/popups/PopupBaseGraphics.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace Engine

namespace Quintara::Settings {

// The settings popup opened from the map: the language selector, the privacy-policy link, the
// VIP status and the build version. Its notifications switch, social login and logout, terms of
// service, privacy settings and user id are in the scene and hidden. When it closes after the
// player changed the language or the notifications switch, it asks the cloud-save client for one
// upload.
class SettingsGraphics : public Popups::PopupBaseGraphics {
public:
    static constexpr const char* VERSION_FORMAT = "Version: {0} - {1}";
    static constexpr const char* VIP_SUBSCRIPTION_TEXT = "VIP Subscription";
    static constexpr const char* VIP_LIFETIME_TEXT = "VIP Lifetime";

    std::string veltroFacebookPageURL = "https://www.facebook.com/kvstudio.games";
    Engine::Ref<Engine::Toggle> notificationsToggle;
    Engine::Ref<Engine::Button> facebookLoginButton;
    Engine::Ref<Engine::Button> facebookLogoutButton;
    Engine::Ref<Engine::Button> privacyPolicyTextButton;
    Engine::Ref<Engine::Button> termsOfServiceTextButton;
    Engine::Ref<Engine::Button> privacySettingsButton;
    Engine::Ref<Engine::Text> UserIDText;
    Engine::Ref<Engine::Text> VipStatus;
    Engine::Ref<Engine::Text> VersionText;

    std::vector<std::string> languagesList;
    int languageSelectorIndex = 0;
    bool madeChanges = false;

    // The position `step` away from `index` among `count` languages, wrapping both ways. From a
    // language that is not in the list (-1) the next one is the first and the previous one the
    // last. Without languages the index stays.
    static int StepLanguage(int index, int step, int count);

    void SelectNextLanguage() { MoveLanguage(+1); }
    void SelectPreviousLanguage() { MoveLanguage(-1); }
    void FacebookLogin();
    void FacebookLogout();
    void ShowGDPRPrivacySettings();
    void AttemptToRestorePurchases();
    void LikeUs();

protected:
    void OnAwake() override;
    void Start() override;

private:
    void MoveLanguage(int step);
    void OnNotificationsToggleChanged(bool isOn);
    void UpdateLoginStatus();
    void DeregisterListeners();
    void TryUploadSave();

    Engine::Subscription toggleListener_;
    Engine::Subscription privacyListener_;
    Engine::Subscription termsListener_;
};

}  // namespace Quintara::Settings
