#include "screens/settings/SettingsScenes.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/audio/AudioSettingsGraphics.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/popups/PopupScenes.h"
#include "screens/settings/PopupPrivacyPolicyGDPRGraphics.h"
#include "screens/settings/SettingsGraphics.h"
#include "screens/support/UserSupportButtonGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Settings {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace ScreenParts;

namespace {

constexpr float kWidth = 920;
constexpr float kRowWidth = kWidth - 2 * 48;

Engine::GameObject& CardOf(Engine::GameObject& root, Popups::PopupBaseGraphics& popup, const std::string& bundle,
                           const std::string& scene, float height) {
    auto& panel = Popups::PopupKit::Card(root, popup, bundle, scene);
    panel.rectTransform.sizeDelta = {kWidth, height};
    return panel;
}

Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color,
                             bool bold) {
    auto& label = Label(parent, name, position, size, fontSize, color, bold);
    Localized(label, key);
    return label;
}

// One row of the settings' column: the layout group places it, its height is its own.
Engine::GameObject& Row(Engine::GameObject& rows, const std::string& name, float height) {
    return Element(rows, name, {0, 0}, {kRowWidth, height});
}

// A switch: a pill that shows the check on green while on.
Engine::Toggle& Switch(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position) {
    auto& object = Element(parent, name, position, {200, 112});
    SpriteImage(object, UiSpriteNames::Chip, UiStyle::Disabled, true);
    auto& on = Element(object, "On", {0, 0}, {200, 112});
    SpriteImage(on, UiSpriteNames::Chip, UiStyle::Success);
    SpriteImage(Element(on, "Check", {0, 4}, {72, 72}), UiSpriteNames::IconCheck, UiStyle::OnColour);
    auto* toggle = object.AddComponent<Engine::Toggle>();
    toggle->graphic = Engine::Ref<Engine::Graphic>(on.GetComponent<Engine::Image>());
    toggle->colors = UiStyle::ButtonStates();
    return *toggle;
}

// A row with a label at the left and a switch at the right.
Engine::Toggle& SwitchRow(Engine::GameObject& rows, const std::string& name, const std::string& key) {
    auto& row = Row(rows, name, 120);
    auto& label =
        LocalizedLabel(row, "Label", key, {-120, 0}, {kRowWidth - 240, 100}, UiStyle::BodySize, UiStyle::Ink, false);
    label.alignment = Engine::TextAnchor::MiddleLeft;
    return Switch(row, "Switch", {kRowWidth / 2 - 100, 0});
}

// A text link in the accent colour.
Engine::Button& Link(Engine::GameObject& parent, const std::string& name, const std::string& key, float height = 88) {
    auto& object = Element(parent, name, {0, 0}, {kRowWidth, height});
    auto& label =
        LocalizedLabel(object, "Label", key, {0, 0}, {kRowWidth, height}, UiStyle::BodySize, UiStyle::Accent, true);
    label.raycastTarget = true;
    auto* button = object.AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(&label);
    button->colors = UiStyle::ButtonStates();
    return *button;
}

// A wide button with a label on its face.
Engine::Button& WideButton(Engine::GameObject& parent, const std::string& name, const std::string& key,
                           Engine::Color backing, Engine::Color ink) {
    auto& button = SpriteButton(parent, name, {0, 0}, {600, 144}, backing);
    LocalizedLabel(*button.gameObject(), "Label", key, {0, kFaceLift}, {540, 100}, UiStyle::ButtonSize, ink, true);
    return button;
}

void BuildSettings(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::Settings);
    auto* popup = root->AddComponent<SettingsGraphics>();
    constexpr float height = 1340;
    auto& panel = CardOf(*root, *popup, AssetBundleNames::Settings, SceneNames::Settings, height);
    const float top = height / 2;
    LocalizedLabel(panel, "Title", "SettingsTitleLocaleKey", {0, top - 110}, {640, 110}, UiStyle::TitleSize,
                   UiStyle::Ink, true);
    auto& close = IconButton(panel, "CloseButton", {kWidth / 2 - 112, top - 104}, UiSpriteNames::IconCross,
                             UiStyle::Secondary, UiStyle::Ink);
    const Engine::Ref<SettingsGraphics> ref(popup);
    close.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });

    // The column below the title; hidden rows take no room.
    auto& rows = Element(panel, "Rows", {0, top - 200 - (height - 260) / 2}, {kRowWidth, height - 260});
    auto* column = rows.AddComponent<Engine::VerticalLayoutGroup>();
    column->spacing = 16;
    column->childAlignment = Engine::TextAnchor::UpperCenter;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;

    // The language: previous, its name, next.
    auto& language = Row(rows, "LanguageRow", 240);
    LocalizedLabel(language, "Label", "SettingsLanguageLocaleKey", {0, 80}, {kRowWidth, 70}, UiStyle::BodySize,
                   UiStyle::InkSoft, false);
    auto& previous = IconButton(language, "PreviousLanguage", {-kRowWidth / 2 + 90, -40}, UiSpriteNames::IconArrowLeft,
                                UiStyle::Accent, UiStyle::OnColour);
    previous.onClick.AddPermanentListener([ref] {
        if (ref) ref->SelectPreviousLanguage();
    });
    auto& chip = Element(language, "Selected", {0, -36}, {kRowWidth - 380, 112});
    SpriteImage(chip, UiSpriteNames::Chip, UiStyle::Background);
    LocalizedLabel(chip, "Name", "SettingsLanguageNameLocaleKey", {0, 4}, {kRowWidth - 420, 90}, UiStyle::HeadingSize,
                   UiStyle::Ink, true);
    auto& next = IconButton(language, "NextLanguage", {kRowWidth / 2 - 90, -40}, UiSpriteNames::IconArrowRight,
                            UiStyle::Accent, UiStyle::OnColour);
    next.onClick.AddPermanentListener([ref] {
        if (ref) ref->SelectNextLanguage();
    });

    // Music and sounds are the audio service's switches.
    auto* audio = rows.AddComponent<Audio::AudioSettingsGraphics>();
    audio->musicToggle = Engine::Ref<Engine::Toggle>(&SwitchRow(rows, "MusicRow", "SettingsMusicLocaleKey"));
    audio->sfxToggle = Engine::Ref<Engine::Toggle>(&SwitchRow(rows, "SoundRow", "SettingsSoundLocaleKey"));
    popup->notificationsToggle =
        Engine::Ref<Engine::Toggle>(&SwitchRow(rows, "NotificationsRow", "SettingsNotificationsLocaleKey"));

    auto& login =
        WideButton(rows, "FacebookLoginButton", "SettingsConnectLocaleKey", UiStyle::Accent, UiStyle::OnColour);
    login.onClick.AddPermanentListener([ref] {
        if (ref) ref->FacebookLogin();
    });
    popup->facebookLoginButton = Engine::Ref<Engine::Button>(&login);
    auto& logout =
        WideButton(rows, "FacebookLogoutButton", "SettingsDisconnectLocaleKey", UiStyle::Secondary, UiStyle::Ink);
    logout.onClick.AddPermanentListener([ref] {
        if (ref) ref->FacebookLogout();
    });
    popup->facebookLogoutButton = Engine::Ref<Engine::Button>(&logout);

    // The support mail, when the remote configuration enables it.
    auto& supportGroup = Row(rows, "SupportGroup", 144);
    auto* support = supportGroup.AddComponent<Support::UserSupportButtonGraphics>();
    support->UserSupportGroup = Engine::Ref<Engine::GameObject>(&supportGroup);
    auto& supportButton =
        WideButton(supportGroup, "SupportButton", "SettingsSupportLocaleKey", UiStyle::Primary, UiStyle::OnColour);
    const Engine::Ref<Support::UserSupportButtonGraphics> supportRef(support);
    supportButton.onClick.AddPermanentListener([supportRef] {
        if (supportRef) supportRef->OpenSupportEmail();
    });

    auto& privacySettings =
        WideButton(rows, "PrivacySettingsButton", "SettingsPrivacySettingsLocaleKey", UiStyle::Secondary, UiStyle::Ink);
    privacySettings.onClick.AddPermanentListener([ref] {
        if (ref) ref->ShowGDPRPrivacySettings();
    });
    popup->privacySettingsButton = Engine::Ref<Engine::Button>(&privacySettings);

    popup->privacyPolicyTextButton =
        Engine::Ref<Engine::Button>(&Link(rows, "PrivacyPolicyLink", "SettingsPrivacyPolicyLocaleKey"));
    auto& termsRow = Row(rows, "TermsOfServiceRow", 88);
    popup->termsOfServiceTextButton =
        Engine::Ref<Engine::Button>(&Link(termsRow, "TermsOfServiceLink", "SettingsTermsOfServiceLocaleKey"));
    auto& likeUs = Link(rows, "LikeUsLink", "SettingsLikeUsLocaleKey");
    likeUs.onClick.AddPermanentListener([ref] {
        if (ref) ref->LikeUs();
    });

    auto fact = [&](const std::string& name, int fontSize, Engine::Color color) -> Engine::Text& {
        return Label(rows, name, {0, 0}, {kRowWidth, float(fontSize + 24)}, fontSize, color, false);
    };
    popup->VipStatus = Engine::Ref<Engine::Text>(&fact("VipStatus", UiStyle::BodySize, UiStyle::Gold));
    popup->VersionText = Engine::Ref<Engine::Text>(&fact("Version", UiStyle::CaptionSize, UiStyle::InkSoft));
    popup->UserIDText = Engine::Ref<Engine::Text>(&fact("UserId", UiStyle::CaptionSize, UiStyle::InkSoft));
}

void BuildConsent(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPrivacyPolicyGDPR);
    auto* popup = root->AddComponent<PopupPrivacyPolicyGDPRGraphics>();
    // The tap beside the card: the backdrop as a button.
    auto& panel =
        CardOf(*root, *popup, AssetBundleNames::PopupPrivacyPolicyGDPR, SceneNames::PopupPrivacyPolicyGDPR, 960);
    if (auto* backdrop = root->FindChild("Backdrop")) {
        backdrop->GetComponent<Engine::Image>()->raycastTarget = true;
        auto* background = backdrop->AddComponent<Engine::Button>();
        background->transition = Engine::Selectable::Transition::None;
        popup->BackgroundButton = Engine::Ref<Engine::Button>(background);
    }
    const float top = 480;
    LocalizedLabel(panel, "Title", "PrivacyConsentTitleLocaleKey", {0, top - 110}, {800, 110}, UiStyle::TitleSize,
                   UiStyle::Ink, true);
    LocalizedLabel(panel, "Message", "PrivacyConsentDescriptionLocaleKey", {0, 200}, {800, 200}, UiStyle::BodySize,
                   UiStyle::InkSoft, false);
    auto& links = Element(panel, "Links", {0, -40}, {kRowWidth, 200});
    auto& privacy = Link(links, "PrivacyPolicyButton", "SettingsPrivacyPolicyLocaleKey");
    privacy.gameObject()->rectTransform.anchoredPosition = {0, 50};
    auto& terms = Link(links, "TermsOfServiceButton", "SettingsTermsOfServiceLocaleKey");
    terms.gameObject()->rectTransform.anchoredPosition = {0, -50};
    popup->PrivacyPolicyButton = Engine::Ref<Engine::Button>(&privacy);
    popup->TermsOfServiceButton = Engine::Ref<Engine::Button>(&terms);
    auto& deny = SpriteButton(panel, "DenyButton", {-200, -top + 130}, {360, 150}, UiStyle::Secondary);
    LocalizedLabel(*deny.gameObject(), "Label", "PrivacyConsentDenyLocaleKey", {0, kFaceLift}, {320, 100},
                   UiStyle::ButtonSize, UiStyle::Ink, true);
    auto& accept = SpriteButton(panel, "AcceptButton", {200, -top + 130}, {360, 150}, UiStyle::Primary);
    LocalizedLabel(*accept.gameObject(), "Label", "PrivacyConsentAcceptLocaleKey", {0, kFaceLift}, {320, 100},
                   UiStyle::ButtonSize, UiStyle::OnColour, true);
    popup->DenyButton = Engine::Ref<Engine::Button>(&deny);
    popup->AcceptButton = Engine::Ref<Engine::Button>(&accept);
}

}  // namespace

void SettingsScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::Settings, SceneNames::Settings, &BuildSettings);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPrivacyPolicyGDPR, SceneNames::PopupPrivacyPolicyGDPR,
                                        &BuildConsent);
}

}  // namespace Quintara::Settings
