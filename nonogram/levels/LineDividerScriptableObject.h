#pragma once
#include <cstdint>
#include <vector>

namespace Quintara::Nonogram {

// How often the grid draws divider lines: entry n is the number of cells between two
// dividers on a board side of n cells.
struct LineDividerScriptableObject {
    std::vector<std::int32_t> cellDividerCount;
};

}  // namespace Quintara::Nonogram
