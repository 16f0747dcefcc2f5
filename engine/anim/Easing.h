#pragma once

namespace Engine {

// The easing curves a tween can follow. Each maps a fraction of the tween's duration to a
// fraction of the way from the start value to the end value; Back and Elastic overshoot.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // The ease applied to single tweens that set none.
    static constexpr Ease Default = Ease::OutQuad;

    // The curve's value at `t`, clamped to [0, 1]; 0 at t = 0 and 1 at t = 1 for every curve.
    static float Evaluate(Ease ease, float t);
};

}  // namespace Engine
