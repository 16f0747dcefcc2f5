#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"

// Small builders of the screens' scene objects in the game's look (docs/ART.md), shared by the
// level-select screen, the buy-pack popup and the map's widgets.
namespace Quintara::ScreenParts {

inline Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                   Engine::Vector2 size) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchoredPosition = position;
    object->rectTransform.sizeDelta = size;
    return *object;
}

inline void Stretch(Engine::GameObject& object) {
    object.rectTransform.anchorMin = {0, 0};
    object.rectTransform.anchorMax = {1, 1};
    object.rectTransform.sizeDelta = {0, 0};
    object.rectTransform.anchoredPosition = {0, 0};
}

// An image of a UI sprite: sliced when the sprite has borders, fitted otherwise.
inline Engine::Image& SpriteImage(Engine::GameObject& object, std::string_view sprite, Engine::Color color) {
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

inline Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                           Engine::Vector2 size, int fontSize, Engine::Color color, bool bold) {
    auto* text = Element(parent, name, position, size).AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->autoSize = true;
    text->fontSizeMin = fontSize * 2 / 3;
    text->fontSizeMax = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    text->font = bold ? Art::UiStyle::TitleFont() : Art::UiStyle::BodyFont();
    return *text;
}

inline OstrelLocalization::UI::TextLocalize& Localized(Engine::Text& text, const std::string& key) {
    auto* localize = text.gameObject()->AddComponent<OstrelLocalization::UI::TextLocalize>();
    localize->key = key;
    localize->Text = Engine::Ref<Engine::Text>(&text);
    return *localize;
}

// The face of the button sprite sits above its lip: what is on it is raised by this much.
constexpr float kFaceLift = 12;

// A button of the button sprite tinted with its role colour.
inline Engine::Button& SpriteButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                    Engine::Vector2 size, Engine::Color color) {
    auto& object = Element(parent, name, position, size);
    auto& image = SpriteImage(object, Art::UiSpriteNames::Button, color);
    image.raycastTarget = true;
    auto* button = object.AddComponent<Engine::Button>();
    button->colors = Art::UiStyle::ButtonStates();
    return *button;
}

// A square icon button: the glyph on the button face.
inline Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                  std::string_view glyph, Engine::Color backing, Engine::Color ink) {
    auto& button = SpriteButton(parent, name, position, {152, 152}, backing);
    auto& icon = Element(*button.gameObject(), "Icon", {0, kFaceLift}, {88, 88});
    SpriteImage(icon, glyph, ink);
    return button;
}

}  // namespace Quintara::ScreenParts
