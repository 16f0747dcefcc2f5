#pragma once

namespace Quintara::Nonogram {

// Which kind of board line: a column (counted from the left) or a row (counted from the top).
enum class LineType { Column = 0, Row = 1 };

}  // namespace Quintara::Nonogram
