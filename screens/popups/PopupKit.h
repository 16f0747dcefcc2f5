#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/localization/TextLocalize.h"

namespace Quintara::Popups {

class PopupBaseGraphics;

// The small kit the popup scene builders draw their cards with, in the game's look.
namespace PopupKit {

inline constexpr float kPopupWidth = 920;
inline constexpr Engine::Vector2 kPopupButton{600, 160};
// The face of the button sprite sits above its lip: what is on it is raised by this much.
inline constexpr float kFaceLift = 12;

// How far a label may shrink to fit: its font size times numerator / denominator.
struct FontShrink {
    int numerator = 2;
    int denominator = 3;
};

// A child centred on its parent, at position, of the given size.
Engine::GameObject& Element(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size);

// A UI sprite on object: sliced when the sprite has borders, its aspect kept otherwise.
Engine::Image& SpriteImage(Engine::GameObject& object, std::string_view sprite, Engine::Color color,
                           bool raycast = false);

// A centred, auto-sized text in the title (bold) or body font.
Engine::Text& Label(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                    int fontSize, Engine::Color color, bool bold, FontShrink shrink = {});

OstrelLocalization::UI::TextLocalize& Localized(Engine::Text& text, const std::string& key);

// A button on the button sprite in color.
Engine::Button& SpriteButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size, Engine::Color color);

// The popup base's frame in the game's look: the dim and a white card, returned.
Engine::GameObject& Card(Engine::GameObject& root, PopupBaseGraphics& popup, const std::string& bundle,
                         const std::string& scene);

}  // namespace PopupKit
}  // namespace Quintara::Popups
