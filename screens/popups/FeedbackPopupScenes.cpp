#include "screens/popups/FeedbackPopupScenes.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "screens/popups/PopupVipDailyRewardGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

constexpr float kPopupWidth = 920;
constexpr Engine::Vector2 kPopupButton{600, 160};
// The face of the button sprite sits above its lip: what is on it is raised by this much.
constexpr float kFaceLift = 12;

Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchoredPosition = position;
    object->rectTransform.sizeDelta = size;
    return *object;
}

Engine::Image& SpriteImage(Engine::GameObject& object, std::string_view sprite, Engine::Color color) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    image->sprite = Art::UiSprites::Get(sprite);
    if (image->sprite) {
        const auto& b = image->sprite->border();
        if (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)
            image->type = Engine::Image::Type::Sliced;
        else
            image->preserveAspect = true;
    }
    return *image;
}

Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, bool bold) {
    auto* text = Element(parent, name, position, size).AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->autoSize = true;
    text->fontSizeMin = fontSize * 2 / 3;
    text->fontSizeMax = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    text->font = bold ? UiStyle::TitleFont() : UiStyle::BodyFont();
    return *text;
}

OstrelLocalization::UI::TextLocalize& Localized(Engine::Text& text, const std::string& key) {
    auto* localize = text.gameObject()->AddComponent<OstrelLocalization::UI::TextLocalize>();
    localize->key = key;
    localize->Text = Engine::Ref<Engine::Text>(&text);
    return *localize;
}

// The popup base's frame in the game's look: the dim and a white card.
Engine::GameObject& Frame(Engine::GameObject& root, PopupBaseGraphics& popup, const std::string& bundle,
                          const std::string& scene, float height) {
    auto& panel = PopupScenes::BuildFrame(root, popup, bundle, scene);
    panel.rectTransform.sizeDelta = {kPopupWidth, height};
    if (auto* backdrop = root.FindChild("Backdrop"))
        if (auto* image = backdrop->GetComponent<Engine::Image>()) image->color = UiStyle::Overlay;
    if (auto* image = panel.GetComponent<Engine::Image>()) {
        image->color = UiStyle::Board;
        image->sprite = Art::UiSprites::Get(UiSpriteNames::Panel);
        if (image->sprite) image->type = Engine::Image::Type::Sliced;
    }
    return panel;
}

// The one primary button that closes the popup.
void CloseButton(Engine::GameObject& panel, PopupBaseGraphics& popup, float y, const std::string& key) {
    auto& object = Element(panel, "CloseButton", {0, y}, kPopupButton);
    auto& image = SpriteImage(object, UiSpriteNames::Button, UiStyle::Primary);
    image.raycastTarget = true;
    auto* button = object.AddComponent<Engine::Button>();
    button->colors = UiStyle::ButtonStates();
    Localized(Label(object, "Label", {0, kFaceLift}, {kPopupButton.x - 64, kPopupButton.y - 48}, UiStyle::ButtonSize,
                    UiStyle::OnColour, true),
              key);
    Engine::Ref<PopupBaseGraphics> ref(&popup);
    button->onClick.AddPermanentListener([ref] {
        if (ref) ref->ClosePopup();
    });
}

void BuildPurchaseSuccess(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPurchaseSuccess);
    auto* popup = root->AddComponent<PopupPurchaseSuccessGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess, 900);
    // The header: a raised badge in the colour of what was bought, a check on it.
    auto& header = Element(panel, "Header", {0, 262}, {208, 208});
    popup->HeaderImage = Engine::Ref<Engine::Image>(&SpriteImage(header, UiSpriteNames::Button, UiStyle::Success));
    auto& check = Element(header, "Check", {0, kFaceLift}, {120, 120});
    SpriteImage(check, UiSpriteNames::IconCheck, UiStyle::OnColour);
    Localized(Label(panel, "Title", {0, 88}, {800, 90}, UiStyle::TitleSize, UiStyle::Ink, true),
              "PopupPurchaseSuccessTitleLocaleKey");
    auto& message = Label(panel, "Message", {0, -56}, {760, 170}, UiStyle::BodySize, UiStyle::InkSoft, false);
    popup->messageText = Engine::Ref<Engine::Text>(&message);
    CloseButton(panel, *popup, -282, "PopupPurchaseSuccessButtonLocaleKey");
}

void BuildVipEarnedCoins(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupVipEarnedCoins);
    auto* popup = root->AddComponent<PopupVipDailyRewardGraphics>();
    auto& panel = Frame(*root, *popup, AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins, 820);
    auto& coin = Element(panel, "Coin", {0, 220}, {224, 224});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& title = Label(panel, "Title", {0, 24}, {800, 190}, UiStyle::HeadingSize, UiStyle::Ink, true);
    popup->titleLabel = Engine::Ref<OstrelLocalization::UI::TextLocalize>(
        &Localized(title, PopupVipDailyRewardGraphics::TitleLocaleKey));
    CloseButton(panel, *popup, -242, "PopupVipEarnedCoinsButtonLocaleKey");
}

}  // namespace

void FeedbackPopupScenes::RegisterScenes() {
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess,
                                        &BuildPurchaseSuccess);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins,
                                        &BuildVipEarnedCoins);
}

}  // namespace Quintara::Popups
