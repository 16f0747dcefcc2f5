#pragma once

namespace KVKit {

// Tolerant comparison of floating-point numbers.
class MathExtensions {
public:
    // True when |b - a| < max(1e-6 * max(|a|, |b|), 8 * epsilon), epsilon being the smallest
    // positive single-precision number (taken in single precision and widened).
    static bool Approximately(double a, double b);
    // The same comparison carried out in single precision.
    static bool Approximately(float a, float b);
};

}  // namespace KVKit
