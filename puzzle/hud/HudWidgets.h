#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quintara::Nonogram::HudWidgets {

// Small builders of the level screen's and its popups' elements.

// An empty element at a position of its parent (anchored at `anchor`, pivot centred).
Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                            Engine::Vector2 position, Engine::Vector2 size);
// An element stretched over its parent.
Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name);
Engine::Image& Fill(Engine::GameObject& object, Engine::Color color, bool raycast = false);
Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color);
// A label that shows a text key in the current language.
Engine::Text& LocalizedLabel(Engine::GameObject& parent, const std::string& name, const std::string& key,
                             Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color);
// A coloured button with a centred label (keyed when `key` is set, else showing `text`).
Engine::Button& TextButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color color, const std::string& key,
                           const std::string& text, int fontSize, Engine::Color textColor);
// The label a TextButton made.
Engine::Text* ButtonLabel(Engine::Button& button);

}  // namespace Quintara::Nonogram::HudWidgets
