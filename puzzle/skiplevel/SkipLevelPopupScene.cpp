/*
 * Builds the skip offer's popup in code and makes it reachable. Registration ties a pair of bundle
 * and scene names to the builder, and hands the controller a function that opens the popup. The
 * builder lays out the card and then stores the close button, buy button and price text in the
 * popup component, which looks them up when it awakes to wire the taps and fill in the price.
 */
#include "puzzle/skiplevel/SkipLevelPopupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/skiplevel/SkipLevelController.h"
#include "puzzle/skiplevel/UISkipLevelPopup.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Nonogram {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

constexpr float kHeight = 1000;

void BuildSkipLevel(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSkipLevel);
    // The component comes before the card because BuildCard takes it by reference.
    auto* popup = root->AddComponent<UISkipLevelPopup>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSkipLevel,
                                                 SceneNames::PopupSkipLevel, kHeight);
    // The close button in the top right corner; down the middle from the top the skip badge, the
    // title and the description; the buy button at the foot.
    auto& close = IconButton(panel, "CloseButton", {}, UiSpriteNames::IconCross, UiStyle::Secondary, UiStyle::Ink,
                             {.fallback = "\u2715"});
    auto& closePlace = close.gameObject()->rectTransform;
    // Passing the current sizeDelta back keeps the size IconButton gave; the offset moves the
    // button 28 left and 20 down from the corner, into the card.
    RectAnchors::Pin(closePlace, TextAnchor::UpperRight, closePlace.sizeDelta, {-28, -20});
    popup->CloseButton = Engine::Ref<Engine::Button>(&close);
    auto& badge = Element(panel, "Badge", {}, {});
    // Taken as top edges, the offsets stack without overlap: badge 140 to 360, title 395 to 485,
    // description 495 to 645. Making one taller means moving those below it.
    RectAnchors::Pin(badge.rectTransform, TextAnchor::UpperCenter, {220, 220}, {0, -140});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Accent);
    Glyph(badge, "Glyph", UiSpriteNames::IconSkip, "\u23ED", {0, 0}, 130, UiStyle::OnColour);
    auto& title = LocalizedLabel(panel, "Title", UISkipLevelPopup::TitleLocaleKey, {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::UpperCenter, {780, 90}, {0, -395});
    auto& description = LocalizedLabel(panel, "Description", UISkipLevelPopup::DescriptionLocaleKey, {}, {},
                                       UiStyle::BodySize, UiStyle::InkSoft);
    RectAnchors::Pin(description.gameObject()->rectTransform, TextAnchor::UpperCenter, {760, 150}, {0, -495});

    auto& buy = TextButton(panel, "BuyButton", {}, UiStyle::PopupButton, UiStyle::Primary,
                           UISkipLevelPopup::BuyLocaleKey, UiStyle::CaptionSize, UiStyle::OnColour);
    RectAnchors::Pin(buy.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 70});
    if (auto* label = ButtonLabel(buy)) {
        // The caption is raised to 44 so that the price, centred near the middle at -6, has room
        // beneath it on the same button.
        label->gameObject()->rectTransform.anchoredPosition = {0, 44};
        label->gameObject()->rectTransform.sizeDelta = {520, 50};
    }
    // Created without text; the popup writes the controller's store price here when it awakes.
    auto& price =
        Label(*buy.gameObject(), "Price", {0, -6}, {520, 80}, UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold);
    popup->buySkipLevelButton = Engine::Ref<Engine::Button>(&buy);
    popup->buySkipLevelPrice = Engine::Ref<Engine::Text>(&price);
}

}  // namespace

// UISkipLevelPopup::Open loads by this same pair of names, so the two places must change together.
void SkipLevelPopupScene::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSkipLevel, SceneNames::PopupSkipLevel, &BuildSkipLevel);
    // The opener is static, so one registration serves the controllers of all level screens, and a
    // later one replaces it.
    SkipLevelController::SetPopupOpener([](std::shared_ptr<SkipLevelController> controller) {
        UISkipLevelPopup::Open(std::move(controller), nullptr);
    });
}

}  // namespace Quintara::Nonogram
