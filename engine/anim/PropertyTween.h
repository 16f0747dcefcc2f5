#pragma once
#include <cmath>
#include <functional>
#include <utility>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace Engine {

namespace Detail {
inline float TweenLerp(float a, float b, float f) { return a + (b - a) * f; }
inline int TweenLerp(int a, int b, float f) {
    // Whole steps, a value exactly halfway going to the even integer.
    return static_cast<int>(std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - a) * f));
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }
inline Color TweenLerp(Color a, Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
}  // namespace Detail

// A tween of one value (float, int, Vector2 or Color) read and written through two functions.
// The start value is read on the tween's first frame; the eased value is written every frame.
template <class T>
class PropertyTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Given the start value, the end value to use (a rotation takes the shorter way round).
    using EndResolver = std::function<T(const T& start, const T& end)>;

    PropertyTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration, Easing::Default), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void SetEndResolver(EndResolver resolver) { resolver_ = std::move(resolver); }
    // The value read when the tween began (meaningful once it has begun).
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Render(float position, bool) override {
        if (!captured_) {
            captured_ = true;
            start_ = getter_ ? getter_() : end_;
            if (resolver_) end_ = resolver_(start_, end_);
        }
        const float f = duration_ > 0.0f ? Easing::Evaluate(ease_, position / duration_) : 1.0f;
        if (setter_) setter_(Detail::TweenLerp(start_, end_, f));
    }

    void Release() override {
        Tween::Release();
        getter_ = nullptr;
        setter_ = nullptr;
        resolver_ = nullptr;
    }

private:
    Getter getter_;
    Setter setter_;
    EndResolver resolver_;
    T start_{};
    T end_;
    bool captured_ = false;
};

}  // namespace Engine
