#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Currency {
class CurrencyHolderGraphics;
}

// The builders every screen draws its scene objects with, in the game's look (docs/ART.md,
// Art::UiStyle). Positions and sizes are units of the reference canvas; an element sits at the
// centre of its parent unless its anchor says otherwise.
namespace Quintara::UI {

inline constexpr Engine::Vector2 Centre{0.5f, 0.5f};

// --- Layout ---

// An empty child, anchored (and its position counted) at `anchor` of its parent, pivot centred.
Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size, Engine::Vector2 anchor = Centre);
// A child anchored to the top centre of its parent by its own top edge, `y` below the top.
Engine::GameObject& TopElement(Engine::GameObject& parent, const std::string& name, float y, Engine::Vector2 size);
// A band across the whole top edge of its parent, `height` high.
Engine::GameObject& TopBand(Engine::GameObject& parent, const std::string& name, float height);
// Spreads `object` over its parent, less the insets (Engine::RectAnchors::Fill).
void Stretch(Engine::GameObject& object, const Engine::Insets& insets = {});
// A child spread over its parent, less the insets.
Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name, const Engine::Insets& insets = {});
// Places `object`, `size` large, centred across its parent (moved `x` right), its top `top` below
// the parent's top.
Engine::GameObject& FromTop(Engine::GameObject& object, Engine::Vector2 size, float top, float x = 0);
// Places `object`, `size` large, centred across its parent, its bottom `bottom` over the parent's bottom.
Engine::GameObject& AtFoot(Engine::GameObject& object, Engine::Vector2 size, float bottom);
// Moves a built element to `point` of its parent (a corner, an edge's middle), keeping its size.
void PinAt(Engine::GameObject& object, Engine::TextAnchor point, Engine::Vector2 offset = {});

// Lays the object's children out in a row or a column (the group), `spacing` apart, each at its
// own size unless the group is told to control it.
template <class Group>
Group& Stacked(Engine::GameObject& object, float spacing, Engine::TextAnchor alignment) {
    auto* group = object.AddComponent<Group>();
    group->spacing = spacing;
    group->childAlignment = alignment;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    return *group;
}
// The object's children side by side, `spacing` apart, each at its own size.
Engine::HorizontalLayoutGroup& Row(Engine::GameObject& object, float spacing,
                                   Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// The object's children one under another from its top, `top` in, `spacing` apart, centred
// across it, each at its own size.
Engine::VerticalLayoutGroup& Column(Engine::GameObject& object, int top, float spacing);
// A row's child of a fixed width, or (flexible) one that takes the room the others leave.
void RowWidth(Engine::GameObject& child, float width, bool flexible = false);

// --- Images ---

// A plain colour over the object.
Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast = false);
// A UI sprite tinted `color`: sliced when the sprite has borders, its aspect kept otherwise; a
// plain colour when the sprite is missing.
Engine::Image& SpriteImage(Engine::GameObject& object, std::string_view sprite, Engine::Color color,
                           bool raycast = false);
Engine::Image& SpriteImage(Engine::GameObject& object, std::shared_ptr<Engine::Sprite> sprite, Engine::Color color,
                           bool raycast = false);

// --- Text ---

// Titles, buttons and numbers are Bold, the rest Body (UiStyle::TitleFont, BodyFont).
enum class Face { Body, Bold };

// How far a label may shrink to fit its box: its font size times numerator / denominator.
struct FontShrink {
    int numerator = 2;
    int denominator = 3;
};

// A centred text that shrinks to fit its box, taking no touches.
Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, Face face = Face::Body, FontShrink shrink = {});
// Keeps `text` in the current language's text of `key`.
OstrelLocalization::UI::TextLocalize& Localized(Engine::Text& text, const std::string& key);
// A label that shows a text key in the current language.
Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color,
                             Face face = Face::Body, FontShrink shrink = {});

// --- Glyphs ---

// A glyph: the UI sprite tinted `color`, `size` square, or `fallback` as bold text when the sprite
// is missing.
Engine::GameObject& Glyph(Engine::GameObject& parent, const std::string& name, std::string_view sprite,
                          const std::string& fallback, Engine::Vector2 position, float size, Engine::Color color);
// Tints a glyph made by Glyph, sprite or text.
void SetGlyphColor(Engine::GameObject& glyph, Engine::Color color);

// --- Buttons ---

// The room a button's label takes: the backing's size less this.
inline constexpr Engine::Vector2 ButtonLabelInset{64, 48};

// A button on the game's button backing tinted `color`, with the game's button states.
Engine::Button& SpriteButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size, Engine::Color color, Engine::Vector2 anchor = Centre);
// The label "Label" on a button's face (raised over the backing's lip), showing `key` when it is set.
Engine::Text& FaceLabel(Engine::Button& button, const std::string& key, Engine::Vector2 size, int fontSize,
                        Engine::Color color, Face face = Face::Bold);
// A button with, when `key` is set, a bold localized label in the room the backing leaves.
Engine::Button& TextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                           Engine::Vector2 size, Engine::Color color, const std::string& key, int fontSize,
                           Engine::Color textColor, Engine::Vector2 labelInset = ButtonLabelInset,
                           Engine::Vector2 anchor = Centre);

// An icon button's size and glyph, and what stands in for a missing sprite: `fallback` as text,
// or without one the glyph's tinted image.
struct IconLook {
    Engine::Vector2 size{Art::UiStyle::IconButtonSize, Art::UiStyle::IconButtonSize};
    float glyph = Art::UiStyle::IconGlyphSize;
    std::optional<std::string> fallback;
    Engine::Vector2 anchor = Centre;
};
// A button with one glyph, "Glyph", on its face.
Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                           std::string_view sprite, Engine::Color backing, Engine::Color ink,
                           const IconLook& look = {});
// A card's close button: the cross on a white icon button, its centre `inset` in from the card's
// top right corner (the card has its size already).
Engine::Button& CloseButton(Engine::GameObject& card, Engine::Vector2 inset = {112, 104});
// A wide button with a glyph at its left and a bold localized label, on one line, beside it.
Engine::Button& GlyphTextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                Engine::Vector2 size, Engine::Color color, std::string_view sprite,
                                const std::string& key, int fontSize, Engine::Color textColor,
                                Engine::Vector2 anchor = Centre);
// Makes `object` a button whose backing is `target`, which then takes touches.
Engine::Button& Tappable(Engine::GameObject& object, Engine::Image& target);
// The label or glyph a button builder made.
Engine::Text* ButtonLabel(Engine::Button& button);
Engine::GameObject* ButtonGlyph(Engine::Button& button);

// --- Counters ---

// The player's coins on a chip at the right end of a bar: the target of the coin flights.
Currency::CurrencyHolderGraphics& CoinCounter(Engine::GameObject& bar);

}  // namespace Quintara::UI
