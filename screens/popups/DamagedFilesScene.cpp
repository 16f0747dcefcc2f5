#include "screens/popups/DamagedFilesScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/Localization.h"
#include "screens/popups/PopupKit.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

namespace {

using Art::UiStyle;
using PopupKit::Element;

constexpr float kCardWidth = PopupKit::kPopupWidth;
constexpr float kCardHeight = 640;
constexpr float kShadowDrop = 16;
constexpr float kBandHeight = 24;

// A plain colour block: no sprite, so that it draws when the sprites are the damaged files.
Engine::GameObject& Block(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                          Engine::Vector2 size, Engine::Color color) {
    auto& object = Element(parent, name, position, size);
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return object;
}

void BuildDamagedFiles(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(Constants::SceneNames::DamagedFiles);
    root->AddComponent<Engine::Canvas>();
    auto& backdrop = Element(*root, "Background", {0, 0}, {0, 0});
    backdrop.rectTransform.anchorMin = {0, 0};
    backdrop.rectTransform.anchorMax = {1, 1};
    auto* fill = backdrop.AddComponent<Engine::Image>();
    fill->color = UiStyle::Background;
    // Takes every touch: nothing behind it is there to play.
    fill->raycastTarget = true;

    // The card with its flat shadow, and a danger band along its top.
    Block(*root, "Shadow", {0, -kShadowDrop}, {kCardWidth, kCardHeight},
          Engine::Color(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.12f));
    auto& card = Block(*root, "Card", {0, 0}, {kCardWidth, kCardHeight}, UiStyle::Board);
    Block(card, "Band", {0, kCardHeight / 2 - kBandHeight / 2}, {kCardWidth, kBandHeight}, UiStyle::Danger);

    const float inner = kCardWidth - 2 * UiStyle::Space5;
    auto& title = PopupKit::Label(card, "Title", {0, 150}, {inner, 180}, UiStyle::TitleSize, UiStyle::Ink, true);
    title.text = DamagedFilesScene::Text(DamagedFilesScene::TitleKey, DamagedFilesScene::FallbackTitle);
    auto& message =
        PopupKit::Label(card, "Message", {0, -120}, {inner, 280}, UiStyle::BodySize, UiStyle::InkSoft, false);
    message.text = DamagedFilesScene::Text(DamagedFilesScene::MessageKey, DamagedFilesScene::FallbackMessage);
}

}  // namespace

std::string DamagedFilesScene::Text(const std::string& key, const std::string& fallback) {
    using OstrelLocalization::UI::Localization;
    if (!Localization::IsInit() || !Localization::Contains(key)) return fallback;
    const auto text = Localization::Get(key);
    return text && !text->empty() ? *text : fallback;
}

void DamagedFilesScene::Register() {
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::DamagedFiles, Constants::SceneNames::DamagedFiles,
                                        &BuildDamagedFiles);
}

}  // namespace Quintara::Popups
