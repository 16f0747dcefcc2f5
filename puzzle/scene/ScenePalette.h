#pragma once
#include "engine/core/Math.h"

namespace Quintara::Nonogram {

// The level screen's colours: a light, calm board with one dark ink for painted cells.
namespace ScenePalette {

constexpr Engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

inline constexpr Engine::Color Background = Rgb(246, 241, 231);
inline constexpr Engine::Color GridBacking = Rgb(196, 206, 218);  // shows between the cells
inline constexpr Engine::Color Divider = Rgb(72, 88, 112);
inline constexpr Engine::Color CellBlank = Rgb(255, 255, 255);
inline constexpr Engine::Color CellPainted = Rgb(47, 62, 92);
inline constexpr Engine::Color CellPaintedByPowerup = Rgb(64, 104, 160);
inline constexpr Engine::Color Cross = Rgb(150, 160, 174);
inline constexpr Engine::Color CrossByPowerup = Rgb(74, 150, 210);
inline constexpr Engine::Color HighlightDefault = Rgb(255, 233, 150);
inline constexpr Engine::Color HighlightScan = Rgb(255, 196, 190);
inline constexpr Engine::Color HighlightSpray = Rgb(196, 232, 255);
inline constexpr Engine::Color Blocked = Rgb(255, 128, 118);
inline constexpr Engine::Color MiniMapPaper = Rgb(255, 255, 255);
inline constexpr Engine::Color MiniMapOutline = Rgb(72, 88, 112);

// Clue strips (the holder's state) and numbers.
inline constexpr Engine::Color EvenClue = Rgb(233, 238, 245);
inline constexpr Engine::Color OddClue = Rgb(214, 223, 234);
inline constexpr Engine::Color HolderSolved = Rgb(120, 210, 255);
inline constexpr Engine::Color HolderError = Rgb(255, 82, 82);
inline constexpr Engine::Color HolderNoErrors = Rgb(176, 235, 74);
inline constexpr Engine::Color HolderHighlighted = Rgb(255, 227, 28);
inline constexpr Engine::Color NumberInitial = Rgb(36, 48, 66);
inline constexpr Engine::Color NumberFulfilled = Rgb(150, 162, 178);
inline constexpr Engine::Color NumberHolderSolved = Rgb(255, 255, 255);
inline constexpr Engine::Color NumberHighlighted = Rgb(36, 48, 66);
inline constexpr Engine::Color NumberError = Rgb(255, 255, 255);
inline constexpr Engine::Color NumberNoError = Rgb(36, 48, 66);
}  // namespace ScenePalette

}  // namespace Quintara::Nonogram
