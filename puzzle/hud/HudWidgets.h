#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quintara::Nonogram::HudWidgets {

// Small builders of the level screen's and its popups' elements in the game's look.

enum class Face { Body, Bold };

// An empty element at a position of its parent (anchored at `anchor`, pivot centred).
Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                            Engine::Vector2 position, Engine::Vector2 size);
// An element stretched over its parent.
Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name);
Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast = false);
// A fill drawn with a UI sprite (sliced when it has borders); a plain fill when the sprite is missing.
Engine::Image& SpriteFill(Engine::GameObject& object, std::string_view sprite, Engine::Color color,
                          bool raycast = false);
Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, Face face = Face::Body);
// A label that shows a text key in the current language.
Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color,
                             Face face = Face::Body);
// A glyph: the UI sprite tinted `color`, or `fallback` as text when the sprite is missing.
Engine::GameObject& Glyph(Engine::GameObject& parent, const std::string& name, std::string_view sprite,
                          const std::string& fallback, Engine::Vector2 position, float size, Engine::Color color);
// Tints a glyph made by Glyph.
void SetGlyphColor(Engine::GameObject& glyph, Engine::Color color);

// A button on the game's button backing tinted `color`, with the game's button states and, when
// `key` is set, a localized label (Bold), else none.
Engine::Button& TextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, const std::string& key,
                           int fontSize, Engine::Color textColor);
// A button with one glyph in the middle.
Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, std::string_view sprite,
                           const std::string& fallback, float glyphSize, Engine::Color glyphColor);
// A wide button with a glyph at its left and a localized label (Bold) in the room beside it.
Engine::Button& GlyphTextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                                Engine::Vector2 position, Engine::Vector2 size, Engine::Color color,
                                std::string_view sprite, const std::string& key, int fontSize, Engine::Color textColor);
// The label or glyph a button builder made.
Engine::Text* ButtonLabel(Engine::Button& button);
Engine::GameObject* ButtonGlyph(Engine::Button& button);

}  // namespace Quintara::Nonogram::HudWidgets
