/*
 * Makes the parts popup cards are drawn with, the larger helpers building on the smaller ones.
 * Element creates a placed child, SpriteImage and Label add a component to such an object, and
 * SpriteButton combines an element, a sprite and a button. Card starts from the frame of
 * PopupScenes and recolours it.
 */
#include "screens/popups/PopupKit.h"

#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "screens/popups/PopupScenes.h"

namespace Quintara::Popups::PopupKit {

using Art::UiSpriteNames;
using Art::UiStyle;

Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchoredPosition = position;
    object->rectTransform.sizeDelta = size;
    return *object;
}

Engine::Image& SpriteImage(Engine::GameObject& object, std::string_view sprite, Engine::Color color, bool raycast) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    image->sprite = Art::UiSprites::Get(sprite);
    // Without a sprite the image keeps its default type and still shows its colour settings.
    if (image->sprite) {
        const auto& b = image->sprite->border();
        // One border above zero is enough for slicing, which keeps the corners unstretched when
        // the image is resized.
        if (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)
            image->type = Engine::Image::Type::Sliced;
        else
            image->preserveAspect = true;
    }
    return *image;
}

Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, bool bold, FontShrink shrink) {
    auto* text = Element(parent, name, position, size).AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->autoSize = true;
    // Multiplying before dividing matters in integers: size 50 with the default 2/3 gives 100 / 3
    // = 33, whereas 2 / 3 first would give 0. The denominator must not be zero.
    text->fontSizeMin = fontSize * shrink.numerator / shrink.denominator;
    text->fontSizeMax = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    // Text takes no touches, so a tap on a label reaches the button beneath it.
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

Engine::Button& SpriteButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size, Engine::Color color) {
    auto& object = Element(parent, name, position, size);
    // Raycasts are switched on here because SpriteImage leaves them off by default, and a button
    // needs its image to receive touches.
    SpriteImage(object, UiSpriteNames::Button, color, true);
    auto* button = object.AddComponent<Engine::Button>();
    button->colors = UiStyle::ButtonStates();
    return *button;
}

Engine::GameObject& Card(Engine::GameObject& root, PopupBaseGraphics& popup, const std::string& bundle,
                         const std::string& scene) {
    auto& panel = PopupScenes::BuildFrame(root, popup, bundle, scene);
    // The backdrop is found by its name. If the frame's object were renamed, the card would still
    // be built, but the dim would keep the frame's own colour.
    if (auto* backdrop = root.FindChild("Backdrop"))
        if (auto* image = backdrop->GetComponent<Engine::Image>()) image->color = UiStyle::Overlay;
    if (auto* image = panel.GetComponent<Engine::Image>()) {
        image->color = UiStyle::Board;
        image->sprite = Art::UiSprites::Get(UiSpriteNames::Panel);
        // Sliced whenever the sprite exists, with no look at its borders as in SpriteImage.
        if (image->sprite) image->type = Engine::Image::Type::Sliced;
    }
    return panel;
}

}  // namespace Quintara::Popups::PopupKit
