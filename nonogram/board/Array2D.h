/*
 * Owns a fixed-size grid in one contiguous heap block and maps [x, y] to a position in it. Both
 * access operators go through Index, which checks the bounds before computing the offset. Copies
 * duplicate the elements, while moves hand over the block and leave the source as an empty 0x0
 * array.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quintara::Nonogram {

// A two-dimensional array indexed [x, y]: the first dimension is the width (columns),
// the second the height (rows). Access out of range throws std::out_of_range.
template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int width, int height) : width_(width), height_(height) {
        // Checked before the casts below, where a negative int would turn into a huge unsigned
        // size.
        if (width < 0 || height < 0) {
            throw std::invalid_argument("Array2D sizes must not be negative: " + std::to_string(width) + "x" +
                                        std::to_string(height));
        }
        // Multiplied as size_t because the product can exceed int: 50000 x 50000 is 2500000000,
        // which the next check refuses.
        const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // Cells are indexed by int; the bound also lets the compiler see the allocation in range.
        if (cells > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::length_error("Array2D too large: " + std::to_string(width) + "x" + std::to_string(height));
        // make_unique value-initializes the array, so numbers start at 0, bools at false and
        // pointers at null.
        data_ = std::make_unique<T[]>(cells);
    }
    Array2D(const Array2D& other) : Array2D(other.width_, other.height_) {
        std::copy(other.data_.get(), other.data_.get() + other.Size(), data_.get());
    }
    Array2D& operator=(const Array2D& other) {
        if (this != &other) {
            // The copy is finished before this array is touched, so an exception while copying
            // leaves the old contents intact.
            Array2D copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Array2D(Array2D&& other) noexcept
        : width_(std::exchange(other.width_, 0)),
          height_(std::exchange(other.height_, 0)),
          data_(std::move(other.data_)) {}
    Array2D& operator=(Array2D&& other) noexcept {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        data_ = std::move(other.data_);
        return *this;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t Size() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
    bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    T& operator()(int x, int y) { return data_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return data_[Index(x, y)]; }

    friend bool operator==(const Array2D& a, const Array2D& b) {
        // Sizes are compared first, so std::equal never reads past the end of b.
        return a.width_ == b.width_ && a.height_ == b.height_ &&
               std::equal(a.data_.get(), a.data_.get() + a.Size(), b.data_.get());
    }

private:
    std::size_t Index(int x, int y) const {
        if (!Contains(x, y)) {
            throw std::out_of_range("Array2D index [" + std::to_string(x) + ", " + std::to_string(y) + "] outside " +
                                    std::to_string(width_) + "x" + std::to_string(height_));
        }
        // Columns lie one after another: in a 3x2 array, [1, 0] is at 1 * 2 + 0 = 2 and [2, 1] at
        // 5.
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<T[]> data_;
};

}  // namespace Quintara::Nonogram
