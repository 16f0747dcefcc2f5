#pragma once

namespace Quintara::Nonogram {

// Black: the normal board, starting blank. Painted: the erase-mode board, starting painted.
enum class NonogramBoardType { Black = 0, Painted = 1 };

}  // namespace Quintara::Nonogram
