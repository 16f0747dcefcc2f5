#include "screens/cloud/CloudPopupScenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "screens/cloud/SolveSaveConflictGraphics.h"
#include "screens/cloud/WantCloudDesyncGraphics.h"
#include "screens/cloud/WantCloudSyncGraphics.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameSaveInformation.h"

namespace Quintara::Cloud {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace ScreenParts;

namespace {

constexpr float kWidth = 920;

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

Engine::Button& LabelledButton(Engine::GameObject& parent, const std::string& name, const std::string& key,
                               Engine::Vector2 position, Engine::Vector2 size, Engine::Color backing,
                               Engine::Color ink) {
    auto& button = SpriteButton(parent, name, position, size, backing);
    LocalizedLabel(*button.gameObject(), "Label", key, {0, kFaceLift}, {size.x - 48, size.y - 50}, UiStyle::ButtonSize,
                   ink, true);
    return button;
}

void CloseButton(Engine::GameObject& panel, Popups::PopupBaseGraphics& popup, float top) {
    auto& close = IconButton(panel, "CloseButton", {kWidth / 2 - 112, top - 104}, UiSpriteNames::IconCross,
                             UiStyle::Secondary, UiStyle::Ink);
    const Engine::Ref<Popups::PopupBaseGraphics> ref(&popup);
    close.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

void BuildConnect(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupWantCloudSync);
    auto* popup = root->AddComponent<WantCloudSyncGraphics>();
    constexpr float height = 1000;
    auto& panel = CardOf(*root, *popup, AssetBundleNames::PopupWantCloudSync, SceneNames::PopupWantCloudSync, height);
    CloseButton(panel, *popup, height / 2);
    LocalizedLabel(panel, "Title", "CloudConnectTitleLocaleKey", {0, 340}, {640, 110}, UiStyle::TitleSize, UiStyle::Ink,
                   true);
    LocalizedLabel(panel, "Message", "CloudConnectDescriptionLocaleKey", {0, 150}, {800, 240}, UiStyle::BodySize,
                   UiStyle::InkSoft, false);
    // The login buttons centred in their room, whether Sign in with Apple shows or not.
    auto& buttons = Element(panel, "LoginButtons", {0, -220}, {700, 380});
    auto* column = buttons.AddComponent<Engine::VerticalLayoutGroup>();
    column->spacing = 32;
    column->childAlignment = Engine::TextAnchor::MiddleCenter;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    auto& facebook = LabelledButton(buttons, "FacebookLoginButton", "CloudConnectSocialLocaleKey", {0, 0}, {700, 160},
                                    UiStyle::Accent, UiStyle::OnColour);
    auto& apple = LabelledButton(buttons, "AppleLoginButton", "CloudConnectAppleLocaleKey", {0, 0}, {700, 160},
                                 UiStyle::Ink, UiStyle::OnColour);
    popup->FacebookLoginButton = Engine::Ref<Engine::Button>(&facebook);
    popup->AppleLoginButton = Engine::Ref<Engine::Button>(&apple);
}

void BuildDisconnect(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupWantCloudDesync);
    auto* popup = root->AddComponent<WantCloudDesyncGraphics>();
    constexpr float height = 820;
    auto& panel =
        CardOf(*root, *popup, AssetBundleNames::PopupWantCloudDesync, SceneNames::PopupWantCloudDesync, height);
    LocalizedLabel(panel, "Title", "CloudDisconnectTitleLocaleKey", {0, 270}, {760, 110}, UiStyle::TitleSize,
                   UiStyle::Ink, true);
    LocalizedLabel(panel, "Message", "CloudDisconnectDescriptionLocaleKey", {0, 60}, {800, 260}, UiStyle::BodySize,
                   UiStyle::InkSoft, false);
    auto& cancel = LabelledButton(panel, "CancelButton", "CloudDisconnectCancelLocaleKey", {-200, -270}, {360, 150},
                                  UiStyle::Secondary, UiStyle::Ink);
    auto& disconnect = LabelledButton(panel, "DisconnectButton", "CloudDisconnectConfirmLocaleKey", {200, -270},
                                      {360, 150}, UiStyle::Danger, UiStyle::OnColour);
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
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddBool(SolveSaveConflictGraphics::SELECTED_PARAMETER);
        auto look = [](std::string name, float alpha) {
            Engine::AnimationClip clip;
            clip.name = name;
            clip.length = 0.15f;
            clip.sample = [alpha](Engine::GameObject& object, float) {
                if (auto* frame = object.FindChild("Selection"))
                    if (auto* image = frame->GetComponent<Engine::Image>()) image->color.a = alpha;
            };
            return clip;
        };
        c->AddState("Idle", look("Idle", 0.0f));
        c->AddState("Selected", look("Selected", 1.0f));
        c->AddTransition("Idle", "Selected").When(SolveSaveConflictGraphics::SELECTED_PARAMETER, true);
        c->AddTransition("Selected", "Idle").When(SolveSaveConflictGraphics::SELECTED_PARAMETER, false);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

struct SideViews {
    Engine::Button* button;
    Engine::Text* levels;
    Engine::Text* packages;
    Engine::Text* lastPlayed;
    Engine::Animator* animator;
};

SideViews Side(Engine::GameObject& panel, const std::string& name, const std::string& titleKey, float x) {
    constexpr Engine::Vector2 size{400, 620};
    auto& side = Element(panel, name, {x, -30}, size);
    auto& frame = Element(side, "Selection", {0, 0}, {size.x + 24, size.y + 24});
    auto& frameImage = SpriteImage(frame, UiSpriteNames::Panel, UiStyle::Accent);
    frameImage.color.a = 0;
    auto& face = Element(side, "Face", {0, 0}, size);
    auto& faceImage = SpriteImage(face, UiSpriteNames::Panel, UiStyle::Background, true);
    auto* button = side.AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(&faceImage);
    button->colors = UiStyle::ButtonStates();
    LocalizedLabel(face, "Title", titleKey, {0, 240}, {360, 80}, UiStyle::HeadingSize, UiStyle::Ink, true);
    LocalizedLabel(face, "LevelsCaption", "CloudConflictLevelsLocaleKey", {0, 150}, {360, 60}, UiStyle::CaptionSize,
                   UiStyle::InkSoft, false);
    auto& levels = Label(face, "Levels", {0, 85}, {360, 80}, UiStyle::TitleSize, UiStyle::Ink, true);
    LocalizedLabel(face, "PackagesCaption", "CloudConflictPackagesLocaleKey", {0, 0}, {360, 60}, UiStyle::CaptionSize,
                   UiStyle::InkSoft, false);
    SpriteImage(Element(face, "Crown", {-50, -70}, {72, 72}), UiSpriteNames::Crown, Engine::Color::white());
    auto& packages = Label(face, "Packages", {30, -68}, {120, 80}, UiStyle::TitleSize, UiStyle::Ink, true);
    LocalizedLabel(face, "LastPlayedCaption", "CloudConflictLastPlayedLocaleKey", {0, -150}, {360, 60},
                   UiStyle::CaptionSize, UiStyle::InkSoft, false);
    auto& lastPlayed = Label(face, "LastPlayed", {0, -230}, {330, 110}, UiStyle::BodySize, UiStyle::Ink, false);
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
    constexpr float top = height / 2;
    auto& panel = CardOf(*root, *popup, AssetBundleNames::PopupSolveCloudSaveConflict,
                         SceneNames::PopupSolveCloudSaveConflict, height);
    LocalizedLabel(panel, "Title", "CloudConflictTitleLocaleKey", {0, top - 130}, {800, 110}, UiStyle::TitleSize,
                   UiStyle::Ink, true);
    LocalizedLabel(panel, "Message", "CloudConflictDescriptionLocaleKey", {0, top - 280}, {800, 180}, UiStyle::BodySize,
                   UiStyle::InkSoft, false);
    const auto local = Side(panel, "LocalSave", "CloudConflictLocalLocaleKey", -212);
    const auto cloud = Side(panel, "CloudSave", "CloudConflictCloudLocaleKey", 212);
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
    auto& cancel = LabelledButton(panel, "CancelButton", "CloudConflictCancelLocaleKey", {-200, -top + 130}, {360, 150},
                                  UiStyle::Secondary, UiStyle::Ink);
    auto& confirm = LabelledButton(panel, "ConfirmButton", "CloudConflictConfirmLocaleKey", {200, -top + 130},
                                   {360, 150}, UiStyle::Primary, UiStyle::OnColour);
    cancel.onClick.AddPermanentListener([ref] {
        if (ref) ref->CancelSync();
    });
    confirm.onClick.AddPermanentListener([ref] {
        if (ref) ref->Confirm();
    });
    popup->confirmButton = Engine::Ref<Engine::Button>(&confirm);
}

}  // namespace

void CloudPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupWantCloudSync, SceneNames::PopupWantCloudSync,
                                        &BuildConnect);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupWantCloudDesync, SceneNames::PopupWantCloudDesync,
                                        &BuildDisconnect);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSolveCloudSaveConflict,
                                        SceneNames::PopupSolveCloudSaveConflict, &BuildConflict);
    Initialization::GameSaveInformation::SetConflictPopupOpener(
        [](std::shared_ptr<Initialization::SolveSaveConflictSceneArguments> arguments) {
            SolveSaveConflictGraphics::OpenPopup(std::move(arguments));
        });
}

}  // namespace Quintara::Cloud
