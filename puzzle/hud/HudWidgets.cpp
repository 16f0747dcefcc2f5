/*
 * Builds UI elements as children of a given parent and hands back references to them, so callers
 * can adjust what was made. Element and Stretched place an object, Fill and SpriteFill give it an
 * image, and Label and Glyph combine these steps into visible content. The three button builders
 * share Backed for the clickable backing, then add children named "Label" and "Glyph". ButtonLabel
 * and ButtonGlyph find those children again by name, so the names must stay the same on both
 * sides.
 */
#include "puzzle/hud/HudWidgets.h"

#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"

namespace Quintara::Nonogram::HudWidgets {

using Art::UiStyle;

// Both anchors sit on the same point, so sizeDelta is the element's full size and does not grow
// with the parent.
Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                            Engine::Vector2 position, Engine::Vector2 size) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchorMin = anchor;
    object->rectTransform.anchorMax = anchor;
    object->rectTransform.anchoredPosition = position;
    object->rectTransform.sizeDelta = size;
    return *object;
}

Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.anchorMin = {0, 0};
    object->rectTransform.anchorMax = {1, 1};
    // With the anchors at opposite corners, a zero sizeDelta means exactly the parent's size.
    object->rectTransform.sizeDelta = {0, 0};
    return *object;
}

Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return *image;
}

Engine::Image& SpriteFill(Engine::GameObject& object, std::string_view sprite, Engine::Color color, bool raycast) {
    auto& image = Fill(object, color, raycast);
    image.sprite = Art::UiSprites::Get(sprite);
    if (image.sprite) {
        const auto& b = image.sprite->border();
        // One border above 0 is enough for slicing, which keeps the edges undistorted when the
        // element is resized.
        if (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0) image.type = Engine::Image::Type::Sliced;
    }
    return image;
}

Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, Face face) {
    auto& object = Element(parent, name, {0.5f, 0.5f}, position, size);
    auto* text = object.AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    text->autoSize = true;
    // Multiplying before dividing matters in integer arithmetic: size 40 gives 80 / 3 = 26, while
    // 2 / 3 first would give 0.
    text->fontSizeMin = fontSize * 2 / 3;
    text->fontSizeMax = fontSize;
    text->font = face == Face::Bold ? UiStyle::TitleFont() : UiStyle::BodyFont();
    return *text;
}

Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color,
                             Face face) {
    auto& text = Label(parent, name, position, size, fontSize, color, face);
    auto* localize = text.gameObject()->AddComponent<OstrelLocalization::UI::TextLocalize>();
    localize->key = key;
    // The label's string is not set here; the localize component holds the key and a reference to
    // the text it serves.
    localize->Text = Engine::Ref<Engine::Text>(&text);
    return text;
}

Engine::GameObject& Glyph(Engine::GameObject& parent, const std::string& name, std::string_view sprite,
                          const std::string& fallback, Engine::Vector2 position, float size, Engine::Color color) {
    // The result carries an Image or a Text depending on this lookup, so callers should recolour
    // it through SetGlyphColor, which handles both.
    if (auto picture = Art::UiSprites::Get(sprite)) {
        auto& object = Element(parent, name, {0.5f, 0.5f}, position, {size, size});
        auto& image = Fill(object, color);
        image.sprite = std::move(picture);
        image.preserveAspect = true;
        return object;
    }
    // The text box is larger than the square a sprite would get: size 100 gives 140 x 120, with
    // the font free to shrink from 100 to 66.
    auto& text = Label(parent, name, position, {size * 1.4f, size * 1.2f}, static_cast<int>(size), color, Face::Bold);
    text.text = fallback;
    return *text.gameObject();
}

void SetGlyphColor(Engine::GameObject& glyph, Engine::Color color) {
    if (auto* image = glyph.GetComponent<Engine::Image>()) image->color = color;
    if (auto* text = glyph.GetComponent<Engine::Text>()) text->color = color;
}

namespace {
Engine::Button& Backed(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                       Engine::Vector2 position, Engine::Vector2 size, Engine::Color color) {
    auto& object = Element(parent, name, anchor, position, size);
    // The backing is the raycast target, while the labels and glyphs placed on it are not, so a
    // press on them still reaches the button.
    SpriteFill(object, Art::UiSpriteNames::Button, color, true);
    auto* button = object.AddComponent<Engine::Button>();
    button->colors = UiStyle::ButtonStates();
    return *button;
}
}  // namespace

Engine::Button& TextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, const std::string& key,
                           int fontSize, Engine::Color textColor) {
    // An empty key creates no "Label" child, and ButtonLabel then returns null for this button.
    auto& button = Backed(parent, name, anchor, position, size, color);
    // The backing's lip sits below its face: the label is centred on the face.
    if (!key.empty())
        LocalizedLabel(*button.gameObject(), "Label", key, {0, 12}, {size.x - 64, size.y - 48}, fontSize, textColor,
                       Face::Bold);
    return button;
}

Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, std::string_view sprite,
                           const std::string& fallback, float glyphSize, Engine::Color glyphColor) {
    auto& button = Backed(parent, name, anchor, position, size, color);
    // The glyph is raised by the same 12 as the labels, to sit on the backing's face. The child
    // exists even without the sprite, since Glyph then shows the fallback text.
    Glyph(*button.gameObject(), "Glyph", sprite, fallback, {0, 12}, glyphSize, glyphColor);
    return button;
}

Engine::Button& GlyphTextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                                Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                std::string_view sprite, const std::string& key, int fontSize,
                                Engine::Color textColor) {
    auto& button = Backed(parent, name, anchor, position, size, color);
    constexpr float glyph = 72;
    // Positions count from the button's centre: at width 600 the glyph's centre is -300 + 56 + 36
    // = -208, leaving 56 free at its left.
    const float glyphX = -size.x / 2 + 56 + glyph / 2;
    // A missing sprite leaves out the child altogether instead of adding an empty text; the label
    // keeps its place either way.
    if (Art::UiSprites::Get(sprite)) Glyph(*button.gameObject(), "Glyph", sprite, "", {glyphX, 12}, glyph, textColor);
    // The label is centred in the room right of the glyph, on one line, smaller when it is long.
    const float left = 56 + glyph + 16;
    // At width 600, left is 144 and room is 416. The label's centre at (144 - 40) / 2 = 52 makes
    // it span -156 to 260, which is 144 from the left edge and 40 from the right.
    const float room = size.x - left - 40;
    auto& label = LocalizedLabel(*button.gameObject(), "Label", key, {(left - 40) / 2, 12}, {room, size.y - 48},
                                 fontSize, textColor, Face::Bold);
    label.wrap = false;
    return button;
}

// Null is a normal result, as for a button from IconButton, so callers must check before use.
Engine::Text* ButtonLabel(Engine::Button& button) {
    auto* label = button.gameObject()->FindChild("Label");
    return label ? label->GetComponent<Engine::Text>() : nullptr;
}

// Check the result before passing it to SetGlyphColor, which takes a reference: buttons from
// TextButton have no such child.
Engine::GameObject* ButtonGlyph(Engine::Button& button) { return button.gameObject()->FindChild("Glyph"); }

}  // namespace Quintara::Nonogram::HudWidgets
