/*
 * Checks Easing::Evaluate in two ways. The points in kPoints pin the shape of the curves at chosen
 * fractions, while the list in kAll is run through the rules the curves have in common: exact end
 * values, no jumps, and clamped input. The two tables are independent, so a new curve needs a row
 * in kPoints and an entry in kAll to get both kinds of check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Easing.h"

using Engine::Ease;
using Engine::Easing;

namespace {

// One sample: at fraction t of the way, the curve must return expected. For example, InOutQuad at
// 0.25 is in its first half, 2 * t * t, which gives 0.125.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from each curve's closed form.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
    {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // dips below 0
    {Ease::OutBack, 0.5f, 1.0f - (2.70158f * 0.125f - 1.70158f * 0.25f)},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},  // overshoots
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

const Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// The tolerance takes up float rounding in the closed forms. The message carries the enumerator's
// number and t, since the loop alone would not tell which row failed.
TEST(Easing, CurvesPassThroughKnownPoints) {
    for (const auto& p : kPoints)
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-5f)
            << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousAtItsMiddle) {
    for (Ease ease : kAll) {
        // Exact equality matters here: a raw exponential such as 2^(10t - 10) is still about 0.001
        // at t = 0, so the ends cannot simply come from the formula.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << static_cast<int>(ease);
        // Near the ends the curve is near its end values (no jump at the clamp).
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-6f), 0.0f, 0.01f) << static_cast<int>(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f) << static_cast<int>(ease);
        // The in-out halves meet.
        EXPECT_NEAR(Easing::Evaluate(ease, 0.5f - 1e-6f), Easing::Evaluate(ease, 0.5f + 1e-6f), 0.01f)
            << static_cast<int>(ease);
        // Outside [0, 1] the fraction is clamped.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
        // NaN fails both t < 0 and t > 1, so a clamp made of those two comparisons would let it
        // through; the required answer is 0.
        EXPECT_EQ(Easing::Evaluate(ease, std::nanf("")), 0.0f);
    }
}

}  // namespace
