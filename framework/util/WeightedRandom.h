#pragma once
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "framework/errors/ArgumentOutOfRangeException.h"

namespace KVKit {

// A weighted lottery over items kept in the order given.
template <class T>
class WeightedRandom {
public:
    // Weights must not be negative.
    explicit WeightedRandom(std::vector<std::pair<T, int>> items) : items_(std::move(items)) {
        for (const auto& item : items_) {
            if (item.second < 0) throw ArgumentOutOfRangeException("items", "Weights must not be negative.");
            sumOfWeight_ += item.second;
        }
    }

    // seed != -1 reseeds the shared generator first (which every later draw then follows).
    // No item when every weight is 0.
    std::optional<T> GetItem(int seed = -1) const {
        auto& generator = Generator();
        if (seed != -1) generator.seed(static_cast<std::mt19937::result_type>(seed));
        if (sumOfWeight_ <= 0) return std::nullopt;
        long long r = std::uniform_int_distribution<long long>(0, sumOfWeight_ - 1)(generator);
        for (const auto& [item, weight] : items_) {
            if (r < weight) return item;
            r -= weight;
        }
        return std::nullopt;
    }

    long long SumOfWeight() const { return sumOfWeight_; }

private:
    static std::mt19937& Generator() {
        static std::mt19937 generator{std::random_device{}()};
        return generator;
    }

    std::vector<std::pair<T, int>> items_;
    long long sumOfWeight_ = 0;
};

}  // namespace KVKit
