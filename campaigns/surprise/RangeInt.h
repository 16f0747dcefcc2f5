#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Quintara::Campaign {

// An integer window of the weekly events' remote records (the accepted cell counts of a level).
struct RangeInt {
    int Min = 0;
    int Max = 0;

    RangeInt() = default;
    RangeInt(int min, int max) : Min(min), Max(max) {}

    // Min < value <= Max: a level of exactly Min cells is outside, one of exactly Max inside.
    bool Contains(int value) const { return value > Min && value <= Max; }

    // Reads "Min" and "Max" of a JSON object onto the range; an absent bound keeps its value,
    // numbers may come as quoted text, anything else throws.
    static void Read(const nlohmann::json& json, RangeInt& range);
};

}  // namespace Quintara::Campaign
