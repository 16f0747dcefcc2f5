/*
 * Builds three popup scenes in code and registers a builder for each with the scene manager:
 * connecting to the cloud save, disconnecting from it, and choosing between two conflicting saves.
 * A builder creates a root object, adds the popup's component and a card, and places the labels
 * and buttons on the card. Click listeners call the popup's public methods, while Refs stored in
 * its fields let the popup change its controls later. RegisterScenes has to run before one of
 * these popups is opened.
 */
#include "screens/cloud/CloudPopupScenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "screens/cloud/WantCloudDesyncGraphics.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameSaveInformation.h"

namespace Quintara::Cloud {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;

namespace {

using Engine::RectAnchors;
using Engine::TextAnchor;

// The answers' labels keep a wider rim than the kit's.
constexpr Engine::Vector2 kAnswerLabelInset{48, 50};
constexpr Engine::Vector2 kAnswer{360, 150};
constexpr float kAnswerGap = 40;

// A row across the card's foot, `bottom` above its lower edge, that lays its children out side by
// side, `spacing` apart, centred.
Engine::GameObject& FootRow(Engine::GameObject& panel, const std::string& name, float height, float bottom,
                            float spacing) {
    auto& row = Element(panel, name, {}, {});
    RectAnchors::FillWidth(row.rectTransform, TextAnchor::LowerCenter, height, {.bottom = bottom});
    auto* layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // The children keep the size they were made with. With expansion on, the row would share out
    // its spare width and the answers would no longer sit `spacing` apart in the middle.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    return row;
}

// The card's title and message, down from its top.
void TitleAndMessage(Engine::GameObject& panel, const std::string& keyPrefix, float titleWidth, float titleTop,
                     float messageHeight, float messageTop) {
    // The prefix picks both texts: "CloudConnect" gives CloudConnectTitleLocaleKey and
    // CloudConnectDescriptionLocaleKey, so a new popup needs both keys under its prefix.
    auto& title = LocalizedLabel(panel, "Title", keyPrefix + "TitleLocaleKey", {}, {}, UiStyle::TitleSize, UiStyle::Ink,
                                 Face::Bold);
    // Size and position are left empty in the label call because FromTop sets them. In the
    // disconnect card the title runs from 85 to 195 and the message from 220 to 480.
    FromTop(*title.gameObject(), {titleWidth, 110}, titleTop);
    auto& message = LocalizedLabel(panel, "Message", keyPrefix + "DescriptionLocaleKey", {}, {}, UiStyle::BodySize,
                                   UiStyle::InkSoft);
    FromTop(*message.gameObject(), {800, messageHeight}, messageTop);
}

// The message ends at 230 + 240 = 470 and the login buttons' room runs from 530 to 910 of the
// card's 1000, so a taller text means moving these numbers together.
void BuildConnect(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupWantCloudSync);
    auto* popup = root->AddComponent<WantCloudSyncGraphics>();
    constexpr float height = 1000;
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupWantCloudSync,
                                                 SceneNames::PopupWantCloudSync, height);
    // The listener holds a Ref instead of the raw pointer and tests it on the click, so a click
    // after the popup has gone does nothing.
    const Engine::Ref<Popups::PopupBaseGraphics> ref(popup);
    CloseButton(panel).onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
    TitleAndMessage(panel, "CloudConnect", 640, 105, 240, 230);
    // The login buttons centred in their room, whether Sign in with Apple shows or not.
    auto& buttons = FromTop(Element(panel, "LoginButtons", {}, {}), {700, 380}, 530);
    auto* column = buttons.AddComponent<Engine::VerticalLayoutGroup>();
    column->spacing = 32;
    column->childAlignment = TextAnchor::MiddleCenter;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    auto& facebook =
        TextButton(buttons, "FacebookLoginButton", {}, {700, 160}, UiStyle::Accent, "CloudConnectSocialLocaleKey",
                   UiStyle::ButtonSize, UiStyle::OnColour, kAnswerLabelInset);
    auto& apple = TextButton(buttons, "AppleLoginButton", {}, {700, 160}, UiStyle::Ink, "CloudConnectAppleLocaleKey",
                             UiStyle::ButtonSize, UiStyle::OnColour, kAnswerLabelInset);
    // These two get no listener here. WantCloudSyncGraphics::Start subscribes to their clicks
    // through these Refs and hides the Apple button where that login can't be used, so it needs
    // both fields set.
    popup->FacebookLoginButton = Engine::Ref<Engine::Button>(&facebook);
    popup->AppleLoginButton = Engine::Ref<Engine::Button>(&apple);
}

// The answers' row starts at 820 - 65 - 150 = 605 from the card's top, 125 below the end of the
// message. No close button is added here, so Cancel is the button for backing out.
void BuildDisconnect(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupWantCloudDesync);
    auto* popup = root->AddComponent<WantCloudDesyncGraphics>();
    constexpr float height = 820;
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupWantCloudDesync,
                                                 SceneNames::PopupWantCloudDesync, height);
    TitleAndMessage(panel, "CloudDisconnect", 760, 85, 260, 220);
    auto& answers = FootRow(panel, "Answers", kAnswer.y, 65, kAnswerGap);
    auto& cancel = TextButton(answers, "CancelButton", {}, kAnswer, UiStyle::Secondary,
                              "CloudDisconnectCancelLocaleKey", UiStyle::ButtonSize, UiStyle::Ink, kAnswerLabelInset);
    auto& disconnect =
        TextButton(answers, "DisconnectButton", {}, kAnswer, UiStyle::Danger, "CloudDisconnectConfirmLocaleKey",
                   UiStyle::ButtonSize, UiStyle::OnColour, kAnswerLabelInset);
    // Cancel merely closes the popup, yet the opener's action still runs, because
    // WantCloudDesyncGraphics::Start ties it to the closing and not to the logout.
    const Engine::Ref<WantCloudDesyncGraphics> ref(popup);
    cancel.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
    disconnect.onClick.AddPermanentListener([ref] {
        if (ref) ref->OnDisconnectClick();
    });
}

// A side's card shows its frame in the accent colour while "Selected" is set.
std::shared_ptr<const Engine::AnimatorController> SelectionAnimator() {
    // Built on the first call and then shared by both sides' animators. It holds just the states
    // and rules; whether a side is selected is set on that side's own Animator.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddBool(SolveSaveConflictGraphics::SELECTED_PARAMETER);
        auto look = [](std::string name, float alpha) {
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = 0.15f;
            // The time argument is ignored: the clip holds a single alpha for its whole length.
            // The frame is looked up by name below the animated object, so the name must stay the
            // one used in Side; if it isn't found, nothing changes. Alpha is captured by value
            // because the clip outlives this call.
            clip.sample = [alpha](Engine::GameObject& object, float) {
                if (auto* frame = object.FindChild("Selection"))
                    if (auto* image = frame->GetComponent<Engine::Image>()) image->color.a = alpha;
            };
            return clip;
        };
        c->AddState("Idle", look("Idle", 0.0f));
        c->AddState("Selected", look("Selected", 1.0f));
        // Both directions are needed: picking the other side sets this side's flag to false, and
        // without the second transition its frame would stay lit.
        c->AddTransition("Idle", "Selected").When(SolveSaveConflictGraphics::SELECTED_PARAMETER, true);
        c->AddTransition("Selected", "Idle").When(SolveSaveConflictGraphics::SELECTED_PARAMETER, false);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Plain pointers to components that belong to the scene's objects. They pass the controls from
// Side to BuildConflict, which wraps the ones the popup keeps in Refs.
struct SideViews {
    Engine::Button* button;
    Engine::Text* levels;
    Engine::Text* packages;
    Engine::Text* lastPlayed;
    Engine::Animator* animator;
};

constexpr Engine::Vector2 kSide{400, 620};

// One side of the conflict, down its face: its name, the levels cleared, the packages crowned (the
// crown beside the count) and when it was last played. The frame around the face shows it picked.
SideViews Side(Engine::GameObject& sides, const std::string& name, const std::string& titleKey) {
    auto& side = Element(sides, name, {}, kSide);
    // The frame is added before the face so that the face lies over it. Insets of -12 make it 424
    // by 644 around a 400 by 620 face, leaving a rim of 12 units. The two rims, 12 + 12, just fill
    // the 24 units between the sides, so a wider rim needs a wider spacing.
    auto& frame = Element(side, "Selection", {}, {});
    RectAnchors::Fill(frame.rectTransform, {.left = -12, .right = -12, .top = -12, .bottom = -12});
    auto& frameImage = SpriteImage(frame, UiSpriteNames::Panel, UiStyle::Accent);
    frameImage.color.a = 0;
    auto& face = Element(side, "Face", {}, {});
    RectAnchors::Fill(face.rectTransform);
    auto& faceImage = SpriteImage(face, UiSpriteNames::Panel, UiStyle::Background, true);
    auto* button = side.AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(&faceImage);
    button->colors = UiStyle::ButtonStates();
    auto line = [](Engine::Text& text, Engine::Vector2 size, float top, float x = 0) -> Engine::Text& {
        FromTop(*text.gameObject(), size, top, x);
        return text;
    };
    constexpr float inner = kSide.x - 40;
    line(LocalizedLabel(face, "Title", titleKey, {}, {}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold), {inner, 80},
         30);
    line(LocalizedLabel(face, "LevelsCaption", "CloudConflictLevelsLocaleKey", {}, {}, UiStyle::CaptionSize,
                        UiStyle::InkSoft),
         {inner, 60}, 130);
    auto& levels = line(Label(face, "Levels", {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold), {inner, 80}, 185);
    line(LocalizedLabel(face, "PackagesCaption", "CloudConflictPackagesLocaleKey", {}, {}, UiStyle::CaptionSize,
                        UiStyle::InkSoft),
         {inner, 60}, 280);
    // The crown and the count are shifted from the middle to look centred as a pair: the crown
    // spans -50 ± 36, so -86 to -14, and the count's box 30 ± 60, so -30 to 90.
    SpriteImage(FromTop(Element(face, "Crown", {}, {}), {72, 72}, 344, -50), UiSpriteNames::Crown,
                Engine::Color::white());
    auto& packages =
        line(Label(face, "Packages", {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold), {120, 80}, 338, 30);
    line(LocalizedLabel(face, "LastPlayedCaption", "CloudConflictLastPlayedLocaleKey", {}, {}, UiStyle::CaptionSize,
                        UiStyle::InkSoft),
         {inner, 60}, 430);
    auto& lastPlayed = line(Label(face, "LastPlayed", {}, {}, UiStyle::BodySize, UiStyle::Ink), {330, 110}, 485);
    // A date may be longer than the card is wide: it shrinks to fit rather than being cut.
    lastPlayed.autoSize = true;
    lastPlayed.fontSizeMin = UiStyle::CaptionSize;
    lastPlayed.fontSizeMax = UiStyle::BodySize;
    auto* animator = side.AddComponent<Engine::Animator>();
    animator->SetController(SelectionAnimator());
    return {button, &levels, &packages, &lastPlayed, animator};
}

void BuildConflict(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSolveCloudSaveConflict);
    auto* popup = root->AddComponent<SolveSaveConflictGraphics>();
    constexpr float height = 1320;
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSolveCloudSaveConflict,
                                                 SceneNames::PopupSolveCloudSaveConflict, height);
    TitleAndMessage(panel, "CloudConflict", 800, 75, 180, 190);
    // The two sides side by side under the message.
    auto& sides = Element(panel, "Sides", {}, {});
    RectAnchors::FillWidth(sides.rectTransform, TextAnchor::UpperCenter, kSide.y, {.top = 380});
    auto* row = sides.AddComponent<Engine::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    const auto local = Side(sides, "LocalSave", "CloudConflictLocalLocaleKey");
    const auto cloud = Side(sides, "CloudSave", "CloudConflictCloudLocaleKey");
    // OnAwake writes the figures through these Refs and silently skips an unset one, so a
    // forgotten line shows up as an empty label. The packages count goes into the field named
    // totalCrowns.
    popup->clearedLevelsLocal = Engine::Ref<Engine::Text>(local.levels);
    popup->totalCrownsLocal = Engine::Ref<Engine::Text>(local.packages);
    popup->lastPlayedTextLocal = Engine::Ref<Engine::Text>(local.lastPlayed);
    popup->selectLocalAnimator = Engine::Ref<Engine::Animator>(local.animator);
    popup->clearedLevelsCloud = Engine::Ref<Engine::Text>(cloud.levels);
    popup->totalCrownsCloud = Engine::Ref<Engine::Text>(cloud.packages);
    popup->lastPlayedTextCloud = Engine::Ref<Engine::Text>(cloud.lastPlayed);
    popup->selectCloudAnimator = Engine::Ref<Engine::Animator>(cloud.animator);
    const Engine::Ref<SolveSaveConflictGraphics> ref(popup);
    local.button->onClick.AddPermanentListener([ref] {
        if (ref) ref->PickLocal();
    });
    cloud.button->onClick.AddPermanentListener([ref] {
        if (ref) ref->PickCloud();
    });
    auto& answers = FootRow(panel, "Answers", kAnswer.y, 55, kAnswerGap);
    auto& cancel = TextButton(answers, "CancelButton", {}, kAnswer, UiStyle::Secondary, "CloudConflictCancelLocaleKey",
                              UiStyle::ButtonSize, UiStyle::Ink, kAnswerLabelInset);
    auto& confirm = TextButton(answers, "ConfirmButton", {}, kAnswer, UiStyle::Primary, "CloudConflictConfirmLocaleKey",
                               UiStyle::ButtonSize, UiStyle::OnColour, kAnswerLabelInset);
    // Cancel goes through CancelSync and not straight to ClosePopup, so the one waiting for the
    // choice is told at once and not when the scene is unloaded.
    cancel.onClick.AddPermanentListener([ref] {
        if (ref) ref->CancelSync();
    });
    confirm.onClick.AddPermanentListener([ref] {
        if (ref) ref->Confirm();
    });
    popup->confirmButton = Engine::Ref<Engine::Button>(&confirm);
}

}  // namespace

// Each pair of bundle and scene name must match the pair its popup's OpenPopup loads, and the one
// it later reads its arguments back with.
void CloudPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupWantCloudSync, SceneNames::PopupWantCloudSync,
                                        &BuildConnect);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupWantCloudDesync, SceneNames::PopupWantCloudDesync,
                                        &BuildDisconnect);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSolveCloudSaveConflict,
                                        SceneNames::PopupSolveCloudSaveConflict, &BuildConflict);
    // The lambda captures nothing, so it can stay installed for as long as the game runs. The
    // arguments carry both the comparison to show and the callback that takes the answer.
    Initialization::GameSaveInformation::SetConflictPopupOpener(
        [](std::shared_ptr<Initialization::SolveSaveConflictSceneArguments> arguments) {
            SolveSaveConflictGraphics::OpenPopup(std::move(arguments));
        });
}

}  // namespace Quintara::Cloud
