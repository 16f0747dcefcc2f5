/*
 * Builds the object trees of two popup scenes in code and registers one builder function for each,
 * so that loading a scene by its bundle and scene name has a tree to show. Both builders follow
 * the same path: create the root, add the popup component, let the shared card builder make the
 * panel, then fill the panel and store in the component's fields the controls it works with.
 * Handlers attached here only forward a tap to a component's method. Controls without a handler
 * here reach the component through those fields alone, so a field left unset cuts that control
 * off.
 */
#include "screens/settings/SettingsScenes.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/AudioSettingsGraphics.h"
#include "presentation/views/ScreenKit.h"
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
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

// The card's width less the padding on both sides. Labels, links and the language slot derive
// their widths from it, so a change of the popup's width or padding carries through to them.
constexpr float kRowWidth = UiStyle::PopupWidth - 2 * UiStyle::PopupPadding;

// One row of the settings' column: the layout group places it, its height is its own.
Engine::GameObject& Row(Engine::GameObject& rows, const std::string& name, float height) {
    return Element(rows, name, {}, {kRowWidth, height});
}

// The marks of a switch: its check while it is on, its cross while it is off (the toggle itself
// shows and hides only the green backing).
class SwitchMarks : public Engine::Behaviour {
public:
    // Each of these may be unset: without a toggle the switch counts as off, and a missing mark is
    // skipped.
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::GameObject> check, cross;

protected:
    // Reads the toggle's state on every call instead of listening for changes, so the marks follow
    // a value set from code as well as one set by a tap.
    void LateUpdate() override {
        const bool on = toggle && toggle->IsOn();
        // SetActive is called only when the mark's state differs from the wanted one, so an
        // unchanged switch does no more than compare.
        if (check && check->activeSelf() != on) check->SetActive(on);
        // The cross must be the opposite of the toggle, so here equality is the mismatch: with the
        // toggle on and the cross active both are true, and the cross is switched off.
        if (cross && cross->activeSelf() == on) cross->SetActive(!on);
    }
};

// A switch: a pill that shows the check on green while on, and a cross on grey while off.
Engine::Toggle& Switch(Engine::GameObject& parent, const std::string& name) {
    // SwitchRow moves the finished switch to the right edge and passes this size back in from
    // sizeDelta, so the pill's size is set in this one place.
    auto& object = Element(parent, name, {}, {200, 112});
    SpriteImage(object, UiSpriteNames::Chip, UiStyle::Disabled, true);
    auto& cross = Element(object, "Cross", {0, 4}, {64, 64});
    SpriteImage(cross, UiSpriteNames::IconCross, UiStyle::DisabledInk);
    auto& on = Element(object, "On", {}, {});
    // The green backing gets no size of its own: it stretches over the whole pill and covers the
    // grey while it shows.
    RectAnchors::Fill(on.rectTransform);
    SpriteImage(on, UiSpriteNames::Chip, UiStyle::Success);
    auto& check = Element(on, "Check", {0, 4}, {72, 72});
    SpriteImage(check, UiSpriteNames::IconCheck, UiStyle::OnColour);
    auto* toggle = object.AddComponent<Engine::Toggle>();
    // The toggle drives the green backing, not the pill's own image; with the pill as its graphic,
    // the whole switch would vanish when off.
    toggle->graphic = Engine::Ref<Engine::Graphic>(on.GetComponent<Engine::Image>());
    toggle->colors = UiStyle::ButtonStates();
    // The component sits on the pill, outside both objects it deactivates, so hiding a mark never
    // deactivates the component that has to show it again.
    auto* marks = object.AddComponent<SwitchMarks>();
    marks->toggle = Engine::Ref<Engine::Toggle>(toggle);
    marks->check = Engine::Ref<Engine::GameObject>(&check);
    marks->cross = Engine::Ref<Engine::GameObject>(&cross);
    return *toggle;
}

// A row with a label at the left and a switch at the right.
Engine::Toggle& SwitchRow(Engine::GameObject& rows, const std::string& name, const std::string& key) {
    auto& row = Row(rows, name, 120);
    auto& label = LocalizedLabel(row, "Label", key, {}, {}, UiStyle::BodySize, UiStyle::Ink);
    // The label leaves 240 units free at the right: 200 for the switch and 40 as a gap. A wider
    // switch needs a larger number here, or a long translation runs into it.
    RectAnchors::Pin(label.gameObject()->rectTransform, TextAnchor::MiddleLeft, {kRowWidth - 240, 100});
    label.alignment = TextAnchor::MiddleLeft;
    auto& toggle = Switch(row, "Switch");
    // A reference, so Pin moves the switch itself; its own sizeDelta goes back in to keep the 200
    // by 112 it was built with.
    auto& place = toggle.gameObject()->rectTransform;
    RectAnchors::Pin(place, TextAnchor::MiddleRight, place.sizeDelta);
    return toggle;
}

// A text link in the accent colour.
Engine::Button& Link(Engine::GameObject& parent, const std::string& name, const std::string& key, float height = 88) {
    auto& object = Element(parent, name, {}, {kRowWidth, height});
    auto& label = LocalizedLabel(object, "Label", key, {}, {}, UiStyle::BodySize, UiStyle::Accent, Face::Bold);
    RectAnchors::Fill(label.gameObject()->rectTransform);
    // The link has no image behind its words, so the text itself has to receive the taps.
    label.raycastTarget = true;
    auto* button = object.AddComponent<Engine::Button>();
    // With no backing to tint, the button's state colours are applied to the label.
    button->targetGraphic = Engine::Ref<Engine::Graphic>(&label);
    button->colors = UiStyle::ButtonStates();
    return *button;
}

// A wide button with a label on its face.
Engine::Button& WideButton(Engine::GameObject& parent, const std::string& name, const std::string& key,
                           Engine::Color backing, Engine::Color ink) {
    // The height of 144 is repeated by the support group in BuildSettings, which wraps such a
    // button in a row of its own; the two have to change together.
    return TextButton(parent, name, {}, {UiStyle::PopupButtonWidth, 144}, backing, key, UiStyle::ButtonSize, ink,
                      {60, 44});
}

// Creates the rows in the order they appear on screen, because the column places its children in
// sibling order. Moving a block of code therefore moves its row.
void BuildSettings(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::Settings);
    auto* popup = root->AddComponent<SettingsGraphics>();
    constexpr float height = 1340;
    auto& panel =
        Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::Settings, SceneNames::Settings, height);
    auto& title =
        LocalizedLabel(panel, "Title", "SettingsTitleLocaleKey", {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::UpperCenter, {640, 110}, {0, -55});
    auto& close = CloseButton(panel);
    // The handlers outlive this function, so each one captures this Ref by value and tests it
    // before the call, instead of keeping a reference to a local or a bare pointer to the popup.
    const Engine::Ref<SettingsGraphics> ref(popup);
    close.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });

    // The column below the title; hidden rows take no room.
    auto& rows = Element(panel, "Rows", {}, {});
    // The top inset keeps the column clear of the title. With a card height of 1340 the insets
    // leave 1340 - 200 - 60 = 1080 for all visible rows and the gaps between them, so a new
    // visible row may need a taller card.
    RectAnchors::Fill(rows.rectTransform,
                      {.left = UiStyle::PopupPadding, .right = UiStyle::PopupPadding, .top = 200, .bottom = 60});
    auto* column = rows.AddComponent<Engine::VerticalLayoutGroup>();
    column->spacing = UiStyle::Space2;
    column->childAlignment = TextAnchor::UpperCenter;
    // With forced expansion off the rows keep their own sizes and gather at the top; otherwise the
    // group would share the spare height out among them.
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;

    // The language: its caption along the top, and under it previous, its name, next side by side.
    auto& language = Row(rows, "LanguageRow", 240);
    auto& caption =
        LocalizedLabel(language, "Label", "SettingsLanguageLocaleKey", {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    RectAnchors::FillWidth(caption.gameObject()->rectTransform, TextAnchor::UpperCenter, 70, {.top = 5});
    auto& selector = Element(language, "Selector", {}, {});
    RectAnchors::FillWidth(selector.rectTransform, TextAnchor::LowerCenter, UiStyle::IconButtonSize, {.bottom = 4});
    // Qualified because the local Row above, which builds a settings row, hides this one for a
    // plain call. This one sets the selector's children side by side.
    UI::Row(selector, UiStyle::Space3);
    auto& previous =
        IconButton(selector, "PreviousLanguage", {}, UiSpriteNames::IconArrowLeft, UiStyle::Accent, UiStyle::OnColour);
    previous.onClick.AddPermanentListener([ref] {
        if (ref) ref->SelectPreviousLanguage();
    });
    // The name's chip sits level with the arrows' faces, which stand on their lip.
    auto& slot = Element(selector, "SelectedSlot", {}, {kRowWidth - 380, UiStyle::IconButtonSize});
    auto& chip = Element(slot, "Selected", {0, 4}, {kRowWidth - 380, 112});
    SpriteImage(chip, UiSpriteNames::Chip, UiStyle::Background);
    // The label is 40 narrower than its chip, 20 at each end. The popup has no field for it: the
    // name shown is the text that the current language holds under this key.
    LocalizedLabel(chip, "Name", "SettingsLanguageNameLocaleKey", {0, 4}, {kRowWidth - 420, 90}, UiStyle::HeadingSize,
                   UiStyle::Ink, Face::Bold);
    auto& next =
        IconButton(selector, "NextLanguage", {}, UiSpriteNames::IconArrowRight, UiStyle::Accent, UiStyle::OnColour);
    next.onClick.AddPermanentListener([ref] {
        if (ref) ref->SelectNextLanguage();
    });

    // Music and sounds are the audio service's switches.
    auto* audio = rows.AddComponent<Audio::AudioSettingsGraphics>();
    audio->musicToggle = Engine::Ref<Engine::Toggle>(&SwitchRow(rows, "MusicRow", "SettingsMusicLocaleKey"));
    audio->sfxToggle = Engine::Ref<Engine::Toggle>(&SwitchRow(rows, "SoundRow", "SettingsSoundLocaleKey"));
    // The field holds the toggle inside the row, not the row itself, so code that wants to hide
    // the whole line has to go up from the toggle.
    popup->notificationsToggle =
        Engine::Ref<Engine::Toggle>(&SwitchRow(rows, "NotificationsRow", "SettingsNotificationsLocaleKey"));

    auto& login =
        WideButton(rows, "FacebookLoginButton", "SettingsConnectLocaleKey", UiStyle::Accent, UiStyle::OnColour);
    login.onClick.AddPermanentListener([ref] {
        if (ref) ref->FacebookLogin();
    });
    // Login and logout are both built and both handed over; which of them shows, if either, is up
    // to the popup.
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
    // The group handed over is the row that also carries the component. Hiding it takes the button
    // and the row's 144 units out of the column together.
    support->UserSupportGroup = Engine::Ref<Engine::GameObject>(&supportGroup);
    auto& supportButton =
        WideButton(supportGroup, "SupportButton", "SettingsSupportLocaleKey", UiStyle::Primary, UiStyle::OnColour);
    // A Ref of its own, because this tap goes to the support component and not to the settings
    // popup.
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

    // No handler is attached here: the popup listens to this link and to the terms link itself,
    // through these fields and its own subscriptions.
    popup->privacyPolicyTextButton =
        Engine::Ref<Engine::Button>(&Link(rows, "PrivacyPolicyLink", "SettingsPrivacyPolicyLocaleKey"));
    // Repeats the default height of a link, 88, so the row encloses its link exactly.
    auto& termsRow = Row(rows, "TermsOfServiceRow", 88);
    popup->termsOfServiceTextButton =
        Engine::Ref<Engine::Button>(&Link(termsRow, "TermsOfServiceLink", "SettingsTermsOfServiceLocaleKey"));
    auto& likeUs = Link(rows, "LikeUsLink", "SettingsLikeUsLocaleKey");
    likeUs.onClick.AddPermanentListener([ref] {
        if (ref) ref->LikeUs();
    });

    // A line of plain text whose height follows its font: size 30, for example, gives 30 + 24 =
    // 54. It takes no text key, since the popup supplies what it says.
    auto fact = [&](const std::string& name, int fontSize, Engine::Color color) -> Engine::Text& {
        return Label(rows, name, {}, {kRowWidth, float(fontSize + 24)}, fontSize, color);
    };
    popup->VipStatus = Engine::Ref<Engine::Text>(&fact("VipStatus", UiStyle::BodySize, UiStyle::Gold));
    popup->VersionText = Engine::Ref<Engine::Text>(&fact("Version", UiStyle::CaptionSize, UiStyle::InkSoft));
    popup->UserIDText = Engine::Ref<Engine::Text>(&fact("UserId", UiStyle::CaptionSize, UiStyle::InkSoft));
}

// Attaches no handlers at all: the backdrop, both links and both answers reach the popup component
// only through its button fields.
void BuildConsent(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPrivacyPolicyGDPR);
    auto* popup = root->AddComponent<PopupPrivacyPolicyGDPRGraphics>();
    // The tap beside the card: the backdrop as a button.
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPrivacyPolicyGDPR,
                                                 SceneNames::PopupPrivacyPolicyGDPR, 960);
    // The card builder makes the backdrop, so the search has to come after BuildCard. If there is
    // no such child, BackgroundButton stays unset.
    if (auto* backdrop = root->FindChild("Backdrop")) {
        // The image has to receive taps before a button on the same object can be pressed.
        backdrop->GetComponent<Engine::Image>()->raycastTarget = true;
        auto* background = backdrop->AddComponent<Engine::Button>();
        // Without this the dimmed backdrop would change colour under a press like an ordinary
        // button.
        background->transition = Engine::Selectable::Transition::None;
        popup->BackgroundButton = Engine::Ref<Engine::Button>(background);
    }
    // From the top the title and the message, the two links in the middle, the choice at the foot.
    auto& title = LocalizedLabel(panel, "Title", "PrivacyConsentTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::UpperCenter, {800, 110}, {0, -55});
    auto& message = LocalizedLabel(panel, "Message", "PrivacyConsentDescriptionLocaleKey", {}, {}, UiStyle::BodySize,
                                   UiStyle::InkSoft);
    RectAnchors::Pin(message.gameObject()->rectTransform, TextAnchor::UpperCenter, {800, 200}, {0, -180});
    auto& links = Element(panel, "Links", {0, -40}, {kRowWidth, 200});
    auto* stack = links.AddComponent<Engine::VerticalLayoutGroup>();
    // Two links of 88 and one gap of 12 make 188, which fits the 200 of the stack; a third link
    // would not.
    stack->spacing = 12;
    stack->childAlignment = TextAnchor::MiddleCenter;
    stack->childForceExpandWidth = stack->childForceExpandHeight = false;
    auto& privacy = Link(links, "PrivacyPolicyButton", "SettingsPrivacyPolicyLocaleKey");
    auto& terms = Link(links, "TermsOfServiceButton", "SettingsTermsOfServiceLocaleKey");
    popup->PrivacyPolicyButton = Engine::Ref<Engine::Button>(&privacy);
    popup->TermsOfServiceButton = Engine::Ref<Engine::Button>(&terms);
    auto& choice = Element(panel, "Choice", {}, {});
    RectAnchors::FillWidth(choice.rectTransform, TextAnchor::LowerCenter, 150, {.bottom = 55});
    // Two buttons of 360 and the gap of 40 take 760 across. Deny is created first and so stands at
    // the left.
    UI::Row(choice, 40);
    auto& deny = TextButton(choice, "DenyButton", {}, {360, 150}, UiStyle::Secondary, "PrivacyConsentDenyLocaleKey",
                            UiStyle::ButtonSize, UiStyle::Ink, {40, 50});
    auto& accept = TextButton(choice, "AcceptButton", {}, {360, 150}, UiStyle::Primary, "PrivacyConsentAcceptLocaleKey",
                              UiStyle::ButtonSize, UiStyle::OnColour, {40, 50});
    popup->DenyButton = Engine::Ref<Engine::Button>(&deny);
    popup->AcceptButton = Engine::Ref<Engine::Button>(&accept);
}

}  // namespace

// Only stores the two builder functions; nothing is built until a scene is loaded. It has to run
// before the first load of either scene.
void SettingsScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::Settings, SceneNames::Settings, &BuildSettings);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPrivacyPolicyGDPR, SceneNames::PopupPrivacyPolicyGDPR,
                                        &BuildConsent);
}

}  // namespace Quintara::Settings
