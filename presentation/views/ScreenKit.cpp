/*
 * Builds the common pieces of a screen in code: placed elements, labels, images, buttons and the
 * coin counter. Element creates and places an object, Fill and Label put a graphic on it, and the
 * button builders stack these on SpriteButton. Children are named "Label" and "Glyph", and
 * ButtonLabel and ButtonGlyph find them again by those names, so the names must stay in step.
 * Positions are offsets from the anchor with y pointing up, which is why distances from the top
 * are negated.
 */
#include "presentation/views/ScreenKit.h"

#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencySoundNames.h"

namespace Quintara::UI {

using Art::UiSpriteNames;
using Art::UiStyle;

Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size, Engine::Vector2 anchor) {
    auto* object = Engine::GameObject::Create(name, &parent);
    // Both anchors are the same point, so the size delta is the object's real size and does not
    // change with the parent's.
    object->rectTransform.anchorMin = anchor;
    object->rectTransform.anchorMax = anchor;
    object->rectTransform.anchoredPosition = position;
    object->rectTransform.sizeDelta = size;
    return *object;
}

Engine::GameObject& TopElement(Engine::GameObject& parent, const std::string& name, float y, Engine::Vector2 size) {
    auto& object = Element(parent, name, {0, -y}, size, {0.5f, 1});
    // With the pivot on the top edge, y is the gap above the object whatever its height: y = 100
    // and height 60 cover 100 to 160 below the parent's top.
    object.rectTransform.pivot = {0.5f, 1};
    return object;
}

Engine::GameObject& TopBand(Engine::GameObject& parent, const std::string& name, float height) {
    auto& band = Element(parent, name, {0, -height / 2}, {0, height});
    // Element gave point anchors; these stretch the band across the parent, and its zero width
    // delta then means full width. The position is that of the band's middle: a height of 160 puts
    // it at -80, so the band covers the top 160 units.
    band.rectTransform.anchorMin = {0, 1};
    band.rectTransform.anchorMax = {1, 1};
    return band;
}

void Stretch(Engine::GameObject& object, const Engine::Insets& insets) {
    Engine::RectAnchors::Fill(object.rectTransform, insets);
}

Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name, const Engine::Insets& insets) {
    auto* object = Engine::GameObject::Create(name, &parent);
    Stretch(*object, insets);
    return *object;
}

Engine::GameObject& FromTop(Engine::GameObject& object, Engine::Vector2 size, float top, float x) {
    // `top` counts downwards from the parent's upper edge, hence the minus; AtFoot counts upwards
    // and needs none.
    Engine::RectAnchors::Pin(object.rectTransform, Engine::TextAnchor::UpperCenter, size, {x, -top});
    return object;
}

Engine::GameObject& AtFoot(Engine::GameObject& object, Engine::Vector2 size, float bottom) {
    Engine::RectAnchors::Pin(object.rectTransform, Engine::TextAnchor::LowerCenter, size, {0, bottom});
    return object;
}

void PinAt(Engine::GameObject& object, Engine::TextAnchor point, Engine::Vector2 offset) {
    auto& place = object.rectTransform;
    // Moves the anchoring without changing the size, so the object must have its size before this
    // call.
    Engine::RectAnchors::Pin(place, point, place.sizeDelta, offset);
}

Engine::HorizontalLayoutGroup& Row(Engine::GameObject& object, float spacing, Engine::TextAnchor alignment) {
    return Stacked<Engine::HorizontalLayoutGroup>(object, spacing, alignment);
}

Engine::VerticalLayoutGroup& Column(Engine::GameObject& object, int top, float spacing) {
    auto& column = Stacked<Engine::VerticalLayoutGroup>(object, spacing, Engine::TextAnchor::UpperCenter);
    // Only the top padding is set here; the other sides stay as Stacked leaves them.
    column.padding.top = top;
    return column;
}

void RowWidth(Engine::GameObject& child, float width, bool flexible) {
    auto* element = child.AddComponent<Engine::LayoutElement>();
    element->preferredWidth = width;
    // A flexible child also takes a share of the width left over in the row; the others stay at
    // their preferred width.
    if (flexible) element->flexibleWidth = 1;
}

Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return *image;
}

Engine::Image& SpriteImage(Engine::GameObject& object, std::string_view sprite, Engine::Color color, bool raycast) {
    return SpriteImage(object, Art::UiSprites::Get(sprite), color, raycast);
}

// The other overload looks the sprite up by name and ends here. A null sprite is accepted and
// leaves a plain rectangle in the given colour.
Engine::Image& SpriteImage(Engine::GameObject& object, std::shared_ptr<Engine::Sprite> sprite, Engine::Color color,
                           bool raycast) {
    auto& image = Fill(object, color, raycast);
    image.sprite = std::move(sprite);
    if (image.sprite) {
        const auto& b = image.sprite->border();
        // A sprite with a border on at least one side is sliced, so its corners keep their shape
        // at any size. One without a border would be distorted by stretching, so it keeps its
        // proportions instead.
        if (b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0)
            image.type = Engine::Image::Type::Sliced;
        else
            image.preserveAspect = true;
    }
    return image;
}

Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, Face face, FontShrink shrink) {
    auto* text = Element(parent, name, position, size).AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->autoSize = true;
    // Multiplying before dividing keeps a whole-number ratio from being cut to zero: size 30 with
    // 2 / 3 gives 60 / 3 = 20. The text then shrinks from fontSize down to this size at the least.
    text->fontSizeMin = fontSize * shrink.numerator / shrink.denominator;
    text->fontSizeMax = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    // A label lets touches through, so a tap on a button's text reaches the backing beneath it.
    text->raycastTarget = false;
    text->font = face == Face::Bold ? UiStyle::TitleFont() : UiStyle::BodyFont();
    return *text;
}

OstrelLocalization::UI::TextLocalize& Localized(Engine::Text& text, const std::string& key) {
    auto* localize = text.gameObject()->AddComponent<OstrelLocalization::UI::TextLocalize>();
    localize->key = key;
    // The localizer sits on the text's own object and is pointed at that text, so the two live and
    // die together.
    localize->Text = Engine::Ref<Engine::Text>(&text);
    return *localize;
}

Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color,
                             Face face, FontShrink shrink) {
    auto& text = Label(parent, name, position, size, fontSize, color, face, shrink);
    Localized(text, key);
    return text;
}

Engine::GameObject& Glyph(Engine::GameObject& parent, const std::string& name, std::string_view sprite,
                          const std::string& fallback, Engine::Vector2 position, float size, Engine::Color color) {
    // The picture is used when the sprite exists, otherwise the fallback text stands in under the
    // same name. Size 50 gives a 50 x 50 picture, or a 70 x 60 text box with font size 50, roomier
    // so that the character is not squeezed.
    if (auto picture = Art::UiSprites::Get(sprite)) {
        auto& object = Element(parent, name, position, {size, size});
        auto& image = Fill(object, color);
        image.sprite = std::move(picture);
        image.preserveAspect = true;
        return object;
    }
    auto& text = Label(parent, name, position, {size * 1.4f, size * 1.2f}, static_cast<int>(size), color, Face::Bold);
    text.text = fallback;
    return *text.gameObject();
}

void SetGlyphColor(Engine::GameObject& glyph, Engine::Color color) {
    // A glyph is either a picture or a text, depending on which branch of Glyph built it, so both
    // are tried.
    if (auto* image = glyph.GetComponent<Engine::Image>()) image->color = color;
    if (auto* text = glyph.GetComponent<Engine::Text>()) text->color = color;
}

Engine::Button& SpriteButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size, Engine::Color color, Engine::Vector2 anchor) {
    auto& object = Element(parent, name, position, size, anchor);
    // The backing has to take touches itself, because the label laid over it does not.
    SpriteImage(object, UiSpriteNames::Button, color, true);
    auto* button = object.AddComponent<Engine::Button>();
    button->colors = UiStyle::ButtonStates();
    return *button;
}

Engine::Text& FaceLabel(Engine::Button& button, const std::string& key, Engine::Vector2 size, int fontSize,
                        Engine::Color color, Face face) {
    // The backing's lip sits below its face: what is on it is centred on the face.
    auto& label = Label(*button.gameObject(), "Label", {0, UiStyle::ButtonFaceLift}, size, fontSize, color, face);
    // An empty key leaves the label without a localizer, so the caller can set its text freely.
    if (!key.empty()) Localized(label, key);
    return label;
}

Engine::Button& TextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                           Engine::Vector2 size, Engine::Color color, const std::string& key, int fontSize,
                           Engine::Color textColor, Engine::Vector2 labelInset, Engine::Vector2 anchor) {
    auto& button = SpriteButton(parent, name, position, size, color, anchor);
    // Without a key no label is made at all, and ButtonLabel then returns null for this button.
    if (!key.empty())
        FaceLabel(button, key, {size.x - labelInset.x, size.y - labelInset.y}, fontSize, textColor, Face::Bold);
    return button;
}

Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                           std::string_view sprite, Engine::Color backing, Engine::Color ink, const IconLook& look) {
    auto& button = SpriteButton(parent, name, position, look.size, backing, look.anchor);
    const Engine::Vector2 onFace{0, UiStyle::ButtonFaceLift};
    // A fallback in the look lets Glyph replace a missing sprite with text; without one an image
    // is built in either case.
    if (look.fallback)
        Glyph(*button.gameObject(), "Glyph", sprite, *look.fallback, onFace, look.glyph, ink);
    else
        SpriteImage(Element(*button.gameObject(), "Glyph", onFace, {look.glyph, look.glyph}), sprite, ink);
    return button;
}

Engine::Button& CloseButton(Engine::GameObject& card, Engine::Vector2 inset) {
    // Read from the size delta, so the card needs a fixed size, set before this call. A card of
    // 800 x 600 with an inset of (60, 60) puts the button at (340, 240).
    const Engine::Vector2 size = card.rectTransform.sizeDelta;
    return IconButton(card, "CloseButton", {size.x / 2 - inset.x, size.y / 2 - inset.y}, UiSpriteNames::IconCross,
                      UiStyle::Secondary, UiStyle::Ink);
}

Engine::Button& GlyphTextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                Engine::Vector2 size, Engine::Color color, std::string_view sprite,
                                const std::string& key, int fontSize, Engine::Color textColor, Engine::Vector2 anchor) {
    auto& button = SpriteButton(parent, name, position, size, color, anchor);
    constexpr float glyph = 72;
    // Counted from the button's centre: at a width of 600 this is -300 + 56 + 36 = -208, so the
    // glyph covers 56 to 128 units from the left edge.
    const float glyphX = -size.x / 2 + 56 + glyph / 2;
    // Checked first so that a missing sprite adds no empty text; the label keeps its place either
    // way.
    if (Art::UiSprites::Get(sprite))
        Glyph(*button.gameObject(), "Glyph", sprite, "", {glyphX, UiStyle::ButtonFaceLift}, glyph, textColor);
    // The label is centred in the room right of the glyph, on one line, smaller when it is long.
    const float left = 56 + glyph + 16;
    // At a width of 600, left is 144 and the room 416. The label's centre is then at (144 - 40) /
    // 2 = 52, so it runs from 144 to 560 and leaves 40 units free on the right.
    const float room = size.x - left - 40;
    auto& label = LocalizedLabel(*button.gameObject(), "Label", key, {(left - 40) / 2, UiStyle::ButtonFaceLift},
                                 {room, size.y - 48}, fontSize, textColor, Face::Bold);
    // With wrapping off, a long translation has to shrink through auto size instead of breaking
    // into a second line.
    label.wrap = false;
    return button;
}

// Makes an existing object a button. The target is passed separately since it may sit on a
// different object; it is named explicitly so that the state colours tint that image.
Engine::Button& Tappable(Engine::GameObject& object, Engine::Image& target) {
    target.raycastTarget = true;
    auto* button = object.AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(&target);
    button->colors = UiStyle::ButtonStates();
    return *button;
}

// Null when the button has no child "Label" or that child carries no text, so callers must check.
Engine::Text* ButtonLabel(Engine::Button& button) {
    auto* label = button.gameObject()->FindChild("Label");
    return label ? label->GetComponent<Engine::Text>() : nullptr;
}

Engine::GameObject* ButtonGlyph(Engine::Button& button) { return button.gameObject()->FindChild("Glyph"); }

Currency::CurrencyHolderGraphics& CoinCounter(Engine::GameObject& bar) {
    constexpr float width = 240;
    // Anchored to the middle of the bar's right edge; the extra half width brings the chip's right
    // side, not its centre, to the screen margin.
    auto& content = Element(bar, "CoinCounter", {-(UiStyle::ScreenMargin + width / 2), 0}, {width, 112}, {1.0f, 0.5f});
    SpriteImage(content, UiSpriteNames::Chip, UiStyle::Background);
    // The x is -120 + 52 = -68, so the 80-unit coin covers 12 to 92 units from the chip's left
    // edge.
    auto& coin = Element(content, "Coin", {-width / 2 + 52, 4}, {80, 80});
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& text = Label(content, "Text", {36, 4}, {140, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    auto* sound = content.AddComponent<Audio::SoundComponent>();
    sound->soundNames = {{Currency::CurrencySoundNames::CounterUpdateSound}};
    sound->additively = true;
    auto* holder = content.AddComponent<Currency::CurrencyHolderGraphics>();
    holder->CurrencyIcon = &coin;
    holder->currencyText = &text;
    holder->currencyImageSoundComponent = sound;
    // Filled in at once from the holder, so the counter shows a number before its first update.
    text.text = std::to_string(holder->CurrentValue());
    return *holder;
}

}  // namespace Quintara::UI
