#pragma once
#include "engine/render/IRenderer.h"
#include "presentation/art/UiStyle.h"

namespace Quintara::Nonogram::HudStyle {

// The level screen's roles in the game's palette (docs/ART.md, Art::UiStyle) and its sizes in
// canvas units (1080 x 1920 reference, portrait).
using Art::UiStyle;
inline constexpr Engine::Color Ink = UiStyle::Ink;
inline constexpr Engine::Color InkSoft = UiStyle::InkSoft;
inline constexpr Engine::Color OnColour = UiStyle::OnColour;
inline constexpr Engine::Color Bar = UiStyle::Board;
inline constexpr Engine::Color Panel = UiStyle::Board;
inline constexpr Engine::Color Primary = UiStyle::Primary;
inline constexpr Engine::Color Secondary = UiStyle::Secondary;
inline constexpr Engine::Color Accent = UiStyle::Accent;
inline constexpr Engine::Color Danger = UiStyle::Danger;
inline constexpr Engine::Color Coin = UiStyle::Gold;
inline constexpr Engine::Color Life = UiStyle::Heart;
inline constexpr Engine::Color Backdrop = UiStyle::Overlay;
inline constexpr Engine::Color BackgroundDefault = UiStyle::Background;
inline constexpr Engine::Color BackgroundPattern = UiStyle::BackgroundPattern;
// The tool holder's well, a shade of the backdrop under the white tool buttons.
inline constexpr Engine::Color ToolWell = Art::Hex(0xDCE5F7);
inline constexpr Engine::Color BarEdge = UiStyle::GridLine;

// The bars as drawn; the room the board leaves them is LevelHud::TopBarHeight / BottomBarHeight.
constexpr float TopBarDrawn = 176.0f;
constexpr float BottomBarDrawn = 240.0f;
constexpr float IconButton = 152.0f;
constexpr float IconGlyph = 88.0f;
constexpr float ToolButtonWidth = 200.0f, ToolButtonHeight = 176.0f;
constexpr float ChipHeight = 88.0f;
constexpr float PopupWidth = 920.0f;
constexpr float PopupButtonWidth = 600.0f, PopupButtonHeight = 160.0f;
constexpr float Margin = UiStyle::ScreenMargin;

}  // namespace Quintara::Nonogram::HudStyle
