#pragma once
#include "engine/core/Math.h"

namespace KVKit {

// A pair of bounds, convertible to and from a 2D vector (x = Min, y = Max).
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}
    constexpr FloatRange(Engine::Vector2 v) : Min(v.x), Max(v.y) {}
    constexpr operator Engine::Vector2() const { return {Min, Max}; }
};

}  // namespace KVKit
