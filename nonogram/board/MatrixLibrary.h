#pragma once
#include <vector>

#include "nonogram/board/Array2D.h"
#include "nonogram/clues/LineType.h"

namespace Quintara::Nonogram {

// Cuts a two-dimensional array indexed [x, y] into column and row arrays. Each call makes a
// new array holding copies of the elements (for a matrix of cell pointers, the same cells).
class MatrixLibrary {
public:
    MatrixLibrary() = delete;

    // Elements [x, 0] ... [x, height - 1], top to bottom.
    template <class T>
    static std::vector<T> ColumnToArray(const Array2D<T>& matrix, int x) {
        std::vector<T> line;
        line.reserve(static_cast<std::size_t>(matrix.Height()));
        for (int y = 0; y < matrix.Height(); ++y) {
            line.push_back(matrix(x, y));
        }
        return line;
    }

    // Elements [0, y] ... [width - 1, y], left to right.
    template <class T>
    static std::vector<T> RowToArray(const Array2D<T>& matrix, int y) {
        std::vector<T> line;
        line.reserve(static_cast<std::size_t>(matrix.Width()));
        for (int x = 0; x < matrix.Width(); ++x) {
            line.push_back(matrix(x, y));
        }
        return line;
    }

    // RowToArray for Row, ColumnToArray for any other value.
    template <class T>
    static std::vector<T> GetLine(const Array2D<T>& matrix, LineType type, int index) {
        return type == LineType::Row ? RowToArray(matrix, index) : ColumnToArray(matrix, index);
    }
};

}  // namespace Quintara::Nonogram
