/*
 * Converts between a flat list of booleans and the [x, y] arrays used by the board code, with
 * IndexOf as the one place where coordinates become a position. The two layouts differ, so the
 * conversions copy element by element rather than as a block.
 */
#include "nonogram/board/BidimensionalBooleanMatrix.h"

#include "framework/errors/ArgumentOutOfRangeException.h"

namespace Quintara::Nonogram {

BidimensionalBooleanMatrix::BidimensionalBooleanMatrix(int columns, int rows) : width(columns), height(rows) {
    // The sizes are checked before the casts to an unsigned type; zero is allowed and gives an
    // empty matrix.
    if (width < 0) throw KVKit::ArgumentOutOfRangeException("width", "Matrix width must not be negative.");
    if (height < 0) throw KVKit::ArgumentOutOfRangeException("height", "Matrix height must not be negative.");
    values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
}

BidimensionalBooleanMatrix::BidimensionalBooleanMatrix(const Array2D<bool>& matrix)
    : BidimensionalBooleanMatrix(matrix.Width(), matrix.Height()) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            values[IndexOf(x, y)] = matrix(x, y);
        }
    }
}

std::size_t BidimensionalBooleanMatrix::IndexOf(int x, int y) const {
    if (x < 0 || x >= width) throw KVKit::ArgumentOutOfRangeException("x");
    if (y < 0 || y >= height) throw KVKit::ArgumentOutOfRangeException("y");
    const std::size_t index =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // The fields are public, so values can be shorter than the size says. With 3x2 and only 4
    // values, (0, 1) maps to 3 and passes, while (2, 1) maps to 5 and throws instead of reading
    // past the end.
    if (index >= values.size())
        throw KVKit::ArgumentOutOfRangeException("values", "Matrix holds fewer values than its size.");
    return index;
}

bool BidimensionalBooleanMatrix::Get(int x, int y) const { return values[IndexOf(x, y)]; }

void BidimensionalBooleanMatrix::Set(int x, int y, bool value) { values[IndexOf(x, y)] = value; }

Array2D<bool> BidimensionalBooleanMatrix::ToRegularMatrix() const {
    Array2D<bool> matrix(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Get repeats the checks for each element, so a matrix with too few values throws
            // here.
            matrix(x, y) = Get(x, y);
        }
    }
    return matrix;
}

}  // namespace Quintara::Nonogram
