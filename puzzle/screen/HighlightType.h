/*
 * Distinguishes the kinds of cell highlight passed to BoardGraphics::HighlightCell.
 */
#pragma once

namespace Quintara::Nonogram {

enum class HighlightType { Default = 0, Scan = 1, Spray = 2 };

}  // namespace Quintara::Nonogram
