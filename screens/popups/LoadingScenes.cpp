/*
 * Builds three scenes in code and registers them: the full-screen transition, the dimmed overlay
 * for a running action and the content-download prompt. The first two are bare canvases created on
 * the scene they are given, with no open or close sequence of their own. The prompt is a real
 * popup on the shared card, so it gets its animation, locks and unloading from PopupBaseGraphics.
 */
#include "screens/popups/LoadingScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/LoadingSceneTransitionGraphics.h"
#include "screens/popups/PopupDownloadDLCGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using Engine::RectAnchors;
using Engine::TextAnchor;
using namespace UI;

namespace {

// The boot's plain background, which the transition keeps between two screens.
constexpr Engine::Color kTransitionBackground{0.11f, 0.13f, 0.20f};

// A full-screen plain screen with the game user's id, small, at its foot.
void BuildTransition(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(SceneNames::LoadingSceneTransition);
    root->AddComponent<Engine::Canvas>();
    Fill(Stretched(*root, "Background"), kTransitionBackground);
    // Left empty here; LoadingSceneTransitionGraphics fills it in at Start.
    auto& userId = Label(*root, "UserId", {}, {}, UiStyle::CaptionSize, Engine::Color(0.75f, 0.78f, 0.85f));
    // The label follows the screen's width less 40 on each side, so a parent 1080 wide gives it
    // 1000. It is 60 high and stands 40 above the bottom edge.
    RectAnchors::FillWidth(userId.gameObject()->rectTransform, TextAnchor::LowerCenter, 60,
                           {.left = 40, .right = 40, .bottom = 40});
    auto* screen = root->AddComponent<LoadingSceneTransitionGraphics>();
    // The reference has to be set before the behaviour's Start runs, since Start returns quietly
    // when it finds no label.
    screen->userIDText = Engine::Ref<Engine::Text>(&userId);
}

// A dim over the current screen with a short note, while an action (a sync, a sign-in) runs.
void BuildInSceneAction(Engine::Scene& scene) {
    // No popup behaviour is attached, so this scene takes no locks and does not close itself;
    // whoever loads it has to unload it when the action ends.
    auto* root = scene.CreateRoot(SceneNames::LoadingInSceneAction);
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoadingScenes::OverlaySortingOrder;
    Fill(Stretched(*root, "Dim"), UiStyle::Overlay, true);
    auto& card = Element(*root, "Card", {}, {560, 200});
    SpriteImage(card, Art::UiSpriteNames::Panel, UiStyle::Board);
    LocalizedLabel(card, "Message", "LoadingInSceneActionLocaleKey", {}, {480, 120}, UiStyle::HeadingSize, UiStyle::Ink,
                   Face::Bold);
}

// The question before start-up downloads the game's content; only its confirm button answers.
void BuildDownloadPrompt(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupDownloadDLC);
    auto* popup = root->AddComponent<PopupDownloadDLCGraphics>();
    // The prompt sits in the PopupWantCloudSync bundle although its scene is PopupDownloadDLC. The
    // same mixed pair is registered in RegisterScenes, and the base unloads by it, so the two
    // places must change together.
    auto& panel =
        PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupWantCloudSync, SceneNames::PopupDownloadDLC, 760);
    auto& title = LocalizedLabel(panel, "Title", "PopupDownloadDLCTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    // Measured from the card's top, the title spans 70 to 180 and the message below it 200 to 440.
    FromTop(*title.gameObject(), {800, 110}, 70);
    auto& message = LocalizedLabel(panel, "Message", "PopupDownloadDLCDescriptionLocaleKey", {}, {}, UiStyle::BodySize,
                                   UiStyle::InkSoft);
    FromTop(*message.gameObject(), {780, 240}, 200);
    auto& confirm = TextButton(panel, "ConfirmButton", {}, UiStyle::PopupButton, UiStyle::Primary,
                               "PopupDownloadDLCConfirmButtonLocaleKey", UiStyle::ButtonSize, UiStyle::OnColour);
    RectAnchors::Pin(confirm.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 80});
    // The Ref has the derived type because Continue is not part of the base. It is tested on each
    // click, so the listener does nothing once the popup is gone.
    Engine::Ref<PopupDownloadDLCGraphics> ref(popup);
    confirm.onClick.AddPermanentListener([ref] {
        // Continue records the answer before it closes. A plain ClosePopup here would take the
        // prompt away with the start-up screen still waiting for its flag.
        if (ref) ref->Continue();
    });
}

}  // namespace

void LoadingScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::LoadingSceneTransition, SceneNames::LoadingSceneTransition,
                                        &BuildTransition);
    Engine::SceneManager::RegisterScene(AssetBundleNames::LoadingInSceneAction, SceneNames::LoadingInSceneAction,
                                        &BuildInSceneAction);
    // The bundle name differs from the scene name on purpose of lookup: it must equal the one
    // BuildDownloadPrompt gives its card.
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupWantCloudSync, SceneNames::PopupDownloadDLC,
                                        &BuildDownloadPrompt);
}

}  // namespace Quintara::Popups
