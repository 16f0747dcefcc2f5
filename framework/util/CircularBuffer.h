#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"

namespace KVKit {

// A fixed-capacity ring: once full, every Add overwrites the oldest element. Its storage grows
// with the elements up to the capacity (a large ring that stays nearly empty costs little).
// Enumeration runs from the oldest to the newest element.
template <class T>
class CircularBuffer {
public:
    // A lazily read run of positions [start, end) counted from the oldest element.
    // With end < 0 the run ends at the buffer's Count, read again at every step.
    class Range {
    public:
        struct Sentinel {};
        class Iterator {
        public:
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const CircularBuffer* buffer, int position, int end)
                : buffer_(buffer), position_(position), end_(end) {}
            const T& operator*() const { return buffer_->At(position_); }
            Iterator& operator++() {
                ++position_;
                return *this;
            }
            void operator++(int) { ++position_; }
            bool operator==(Sentinel) const { return position_ >= (end_ < 0 ? buffer_->Count() : end_); }

        private:
            const CircularBuffer* buffer_ = nullptr;
            int position_ = 0;
            int end_ = -1;
        };

        Range(const CircularBuffer* buffer, int start, int end) : buffer_(buffer), start_(start), end_(end) {}
        Iterator begin() const { return Iterator(buffer_, start_, end_); }
        Sentinel end() const { return {}; }
        std::vector<T> ToVector() const {
            std::vector<T> out;
            for (const T& item : *this) out.push_back(item);
            return out;
        }

    private:
        const CircularBuffer* buffer_;
        int start_;
        int end_;
    };

    explicit CircularBuffer(int capacity) : capacity_(capacity) {
        if (capacity <= 0) throw ArgumentOutOfRangeException("capacity");
    }

    void Add(T element) {
        if (!loop_) {
            const size_t size = data_.size(), capacity = static_cast<size_t>(capacity_);
            if (size == data_.capacity()) data_.reserve(std::min(capacity, std::max<size_t>(16, size * 2)));
            data_.push_back(std::move(element));
        } else {
            data_[static_cast<size_t>(index_)] = std::move(element);
        }
        if (++index_ == capacity_) {
            loop_ = true;
            index_ = 0;
        }
    }

    int Count() const { return loop_ ? capacity_ : index_; }
    int Capacity() const { return capacity_; }
    int FirstElementIndex() const { return loop_ ? index_ : 0; }

    typename Range::Iterator begin() const { return typename Range::Iterator(this, 0, -1); }
    typename Range::Sentinel end() const { return {}; }

    // Positions start..end-1 from the oldest; the bounds are checked now, the elements read later.
    Range GetInterval(int start, int end) const {
        if (start < 0) throw ArgumentOutOfRangeException("start");
        if (end > Count()) throw ArgumentOutOfRangeException("end");
        if (end < start) throw ArgumentException("end must have greater index than start");
        return Range(this, start, end);
    }
    // The same run without any check.
    Range GetIntervalLazy(int start, int end) const { return Range(this, start, end); }

    std::vector<T> ToVector() const { return Range(this, 0, -1).ToVector(); }

private:
    const T& At(int position) const { return data_[static_cast<size_t>((position + FirstElementIndex()) % capacity_)]; }

    bool loop_ = false;
    int index_ = 0;
    std::vector<T> data_;
    int capacity_;
};

}  // namespace KVKit
