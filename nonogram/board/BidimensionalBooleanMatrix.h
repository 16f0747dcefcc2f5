#pragma once
#include <vector>

#include "nonogram/board/Array2D.h"

namespace Quintara::Nonogram {

// A level's solution picture: width × height booleans stored row by row, so the element
// (x, y) is at index x + y × width of values.
class BidimensionalBooleanMatrix {
public:
    BidimensionalBooleanMatrix() = default;
    // All values false. A negative size throws ArgumentOutOfRangeException naming "width" or "height".
    BidimensionalBooleanMatrix(int columns, int rows);
    // Copies a [width, height] array.
    explicit BidimensionalBooleanMatrix(const Array2D<bool>& matrix);

    int Width() const { return width; }
    int Height() const { return height; }

    // x in 0 … width - 1, y in 0 … height - 1, else ArgumentOutOfRangeException.
    bool Get(int x, int y) const;
    void Set(int x, int y, bool value);

    // A new [width, height] array with element [x, y] = Get(x, y).
    Array2D<bool> ToRegularMatrix() const;

    // The stored fields; values.size() equals width × height for every matrix built through
    // the constructors, and the level reader rejects assets where it does not.
    int width = 0;
    int height = 0;
    std::vector<bool> values;

private:
    std::size_t IndexOf(int x, int y) const;
};

}  // namespace Quintara::Nonogram
