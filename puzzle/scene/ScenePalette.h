/*
 * Gives the puzzle board's colours their own names as compile-time constants, so drawing code need
 * not reach into the shared style. Most forward a UiStyle entry and follow any change made there,
 * while those built with Hex are fixed here. Some names share one source: Card, CellBlank and
 * MiniMapPaper are all UiStyle::Board, so editing that entry moves the three together.
 */
#pragma once
#include "engine/core/Math.h"
#include "presentation/art/UiStyle.h"

namespace Quintara::Nonogram {

// The board's colours, from the game's look (docs/ART.md); the clue strips keep the clue views'
// own state colours.
namespace ScenePalette {

using Art::Hex;
using Art::UiStyle;

inline constexpr Engine::Color Background = UiStyle::Background;
inline constexpr Engine::Color Card = UiStyle::Board;
inline constexpr Engine::Color GridBacking = UiStyle::GridLine;  // shows between the cells
inline constexpr Engine::Color Divider = UiStyle::GridDivider;
inline constexpr Engine::Color CellBlank = UiStyle::Board;
inline constexpr Engine::Color CellPainted = UiStyle::PaintedCell;
// Set here and not taken from UiStyle, so a new UiStyle::PaintedCell leaves it as it is.
inline constexpr Engine::Color CellPaintedByPowerup = Hex(0x5566B0);
inline constexpr Engine::Color Cross = UiStyle::CrossedMark;
inline constexpr Engine::Color CrossByPowerup = UiStyle::Accent;
inline constexpr Engine::Color HighlightDefault = UiStyle::CellHighlight;
inline constexpr Engine::Color HighlightScan = Hex(0xFFC4BE);
inline constexpr Engine::Color HighlightSpray = Hex(0xC4E8FF);
inline constexpr Engine::Color Blocked = UiStyle::Danger;
inline constexpr Engine::Color MiniMapPaper = UiStyle::Board;
inline constexpr Engine::Color MiniMapOutline = UiStyle::GridDivider;

// Clue strips (the holder's state) and numbers.
inline constexpr Engine::Color EvenClue = Hex(0xD9D9D9);
inline constexpr Engine::Color OddClue = Hex(0xBBBBBB);
inline constexpr Engine::Color HolderSolved = Hex(0x78D2FF);
inline constexpr Engine::Color HolderError = Hex(0xFF5252);
inline constexpr Engine::Color HolderNoErrors = Hex(0xB0EB4A);
inline constexpr Engine::Color HolderHighlighted = Hex(0xFFE31C);
inline constexpr Engine::Color NumberInitial = UiStyle::ClueText;
inline constexpr Engine::Color NumberFulfilled = UiStyle::ClueTextSatisfied;
// This and the three number colours below share UiStyle::ClueTextError; to tell these states apart
// by their numbers, give each its own value here.
inline constexpr Engine::Color NumberHolderSolved = UiStyle::ClueTextError;
inline constexpr Engine::Color NumberHighlighted = UiStyle::ClueTextError;
inline constexpr Engine::Color NumberError = UiStyle::ClueTextError;
inline constexpr Engine::Color NumberNoError = UiStyle::ClueTextError;

}  // namespace ScenePalette

}  // namespace Quintara::Nonogram
