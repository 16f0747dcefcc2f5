#pragma once
#include <cstdint>

namespace KVKit {

// A pixels-per-unit reference between two orthographic sizes: a straight line from minPPU at
// minReferenceOrthographicSize to maxPPU at maxReferenceOrthographicSize, not clamped.
struct PerfectOverride {
    std::int32_t minReferenceOrthographicSize = 0;
    std::int32_t maxReferenceOrthographicSize = 0;
    std::int32_t minPPU = 100;
    std::int32_t maxPPU = 200;

    // Equal references give no line: minPPU.
    float GetReferenceOrthographicSize(float currentResolution) const {
        const double span = static_cast<double>(maxReferenceOrthographicSize) - minReferenceOrthographicSize;
        if (span == 0.0) return static_cast<float>(minPPU);
        return static_cast<float>(minPPU + (static_cast<double>(maxPPU) - minPPU) *
                                               (currentResolution - minReferenceOrthographicSize) / span);
    }
};

}  // namespace KVKit
