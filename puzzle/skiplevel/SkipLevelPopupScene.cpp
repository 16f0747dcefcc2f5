#include "puzzle/skiplevel/SkipLevelPopupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "puzzle/hud/HudStyle.h"
#include "puzzle/hud/HudWidgets.h"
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
using namespace HudWidgets;

namespace {

constexpr Engine::Vector2 kCentre{0.5f, 0.5f};
constexpr float kHeight = 1000;

void BuildSkipLevel(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupSkipLevel);
    auto* popup = root->AddComponent<UISkipLevelPopup>();
    auto& panel =
        Popups::PopupScenes::BuildFrame(*root, *popup, AssetBundleNames::PopupSkipLevel, SceneNames::PopupSkipLevel);
    panel.rectTransform.sizeDelta = {HudStyle::PopupWidth, kHeight};
    if (auto* backdrop = root->FindChild("Backdrop"))
        if (auto* image = backdrop->GetComponent<Engine::Image>()) image->color = HudStyle::Backdrop;
    if (auto* image = panel.GetComponent<Engine::Image>()) {
        image->color = HudStyle::Panel;
        image->sprite = Art::UiSprites::Get(UiSpriteNames::Panel);
        if (image->sprite) image->type = Engine::Image::Type::Sliced;
    }
    const float top = kHeight / 2;
    popup->CloseButton = Engine::Ref<Engine::Button>(
        &IconButton(panel, "CloseButton", kCentre, {HudStyle::PopupWidth / 2 - 104, top - 96}, {152, 152},
                    HudStyle::Secondary, UiSpriteNames::IconCross, "\u2715", HudStyle::IconGlyph, HudStyle::Ink));
    auto& badge = Element(panel, "Badge", kCentre, {0, top - 250}, {220, 220});
    SpriteFill(badge, UiSpriteNames::Chip, HudStyle::Accent);
    Glyph(badge, "Glyph", UiSpriteNames::IconSkip, "\u23ED", {0, 0}, 130, HudStyle::OnColour);
    LocalizedLabel(panel, "Title", UISkipLevelPopup::TitleLocaleKey, {0, top - 440}, {780, 90}, UiStyle::TitleSize,
                   HudStyle::Ink, Face::Bold);
    LocalizedLabel(panel, "Description", UISkipLevelPopup::DescriptionLocaleKey, {0, top - 570}, {760, 150},
                   UiStyle::BodySize, HudStyle::InkSoft);

    auto& buy = TextButton(panel, "BuyButton", kCentre, {0, -top + 150}, {HudStyle::PopupButtonWidth, 160},
                           HudStyle::Primary, UISkipLevelPopup::BuyLocaleKey, UiStyle::CaptionSize, HudStyle::OnColour);
    if (auto* label = ButtonLabel(buy)) {
        label->gameObject()->rectTransform.anchoredPosition = {0, 44};
        label->gameObject()->rectTransform.sizeDelta = {520, 50};
    }
    auto& price =
        Label(*buy.gameObject(), "Price", {0, -6}, {520, 80}, UiStyle::ButtonSize, HudStyle::OnColour, Face::Bold);
    popup->buySkipLevelButton = Engine::Ref<Engine::Button>(&buy);
    popup->buySkipLevelPrice = Engine::Ref<Engine::Text>(&price);
}

}  // namespace

void SkipLevelPopupScene::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSkipLevel, SceneNames::PopupSkipLevel, &BuildSkipLevel);
    SkipLevelController::SetPopupOpener([](std::shared_ptr<SkipLevelController> controller) {
        UISkipLevelPopup::Open(std::move(controller), nullptr);
    });
}

}  // namespace Quintara::Nonogram
