/*
 * Compares two numbers with a tolerance that grows with the larger magnitude and has a tiny floor,
 * so that two zeros still pass the strict less-than test.
 */
#include "framework/util/MathExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KVKit {

bool MathExtensions::Approximately(double a, double b) {
    const double epsilon = static_cast<double>(std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < std::max(1e-6 * std::max(std::fabs(a), std::fabs(b)), epsilon * 8.0);
}

bool MathExtensions::Approximately(float a, float b) {
    const float epsilon = std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), epsilon * 8.0f);
}

}  // namespace KVKit
