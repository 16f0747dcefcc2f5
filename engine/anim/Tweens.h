#pragma once
#include <functional>
#include <memory>

#include "engine/anim/PropertyTween.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class Graphic;
class Image;

enum class RotateMode {
    Shortest,  // turns at most half a turn, whichever way is shorter
    Full,      // turns by the plain difference, more than a turn if asked
};

// Makes tweens. Each starts playing in the frame after it was made, with the default ease
// (`Easing::Default`), once, and is killed when it completes. Property tweens keep a weak handle
// to their target and stop without touching it once it is destroyed. Made with no frame loop
// in existence, a tween never plays.
class Tweens {
public:
    static std::shared_ptr<Sequence> NewSequence();

    // A value through a getter and a setter, with no target (nothing ends it early).
    template <class T>
    static std::shared_ptr<PropertyTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                                float duration) {
        auto tween = std::make_shared<PropertyTween<T>>(std::move(getter), std::move(setter), end, duration);
        Register(tween);
        return tween;
    }
    // The same, ended when `target` is destroyed.
    template <class T>
    static std::shared_ptr<PropertyTween<T>> To(Ref<Object> target, std::function<T()> getter,
                                                std::function<void(const T&)> setter, T end, float duration) {
        auto tween = std::make_shared<PropertyTween<T>>(std::move(getter), std::move(setter), end, duration);
        tween->SetTarget(std::move(target));
        Register(tween);
        return tween;
    }

    // The pivot's position in canvas units (for an object under no canvas: its anchored position).
    static std::shared_ptr<PropertyTween<Vector2>> MoveTo(GameObject& object, Vector2 position, float duration);
    static std::shared_ptr<PropertyTween<Vector2>> AnchorPosTo(GameObject& object, Vector2 position, float duration);
    static std::shared_ptr<PropertyTween<Vector2>> ScaleTo(GameObject& object, Vector2 scale, float duration);
    static std::shared_ptr<PropertyTween<Vector2>> ScaleTo(GameObject& object, float scale, float duration);
    static std::shared_ptr<PropertyTween<Vector2>> SizeTo(GameObject& object, Vector2 size, float duration);
    // A rotation in degrees read and written through `getter` and `setter`, ended with `target`.
    static std::shared_ptr<PropertyTween<float>> RotateTo(Ref<Object> target, std::function<float()> getter,
                                                          std::function<void(const float&)> setter, float degrees,
                                                          float duration, RotateMode mode = RotateMode::Shortest);
    static std::shared_ptr<PropertyTween<Color>> ColorTo(Graphic& graphic, Color color, float duration);

    // The alpha of anything with a `color` (graphics, sprite renderers) or an `alpha` (canvas groups).
    template <class T>
    static std::shared_ptr<PropertyTween<float>> FadeTo(T& target, float alpha, float duration) {
        Ref<T> ref(&target);
        if constexpr (requires { target.color.a; }) {
            return To<float>(
                Ref<Object>(ref), [ref] { return ref ? ref->color.a : 0.0f; },
                [ref](const float& a) {
                    if (ref) ref->color.a = a;
                },
                alpha, duration);
        } else {
            return To<float>(
                Ref<Object>(ref), [ref] { return ref ? static_cast<float>(ref->alpha) : 0.0f; },
                [ref](const float& a) {
                    if (ref) ref->alpha = a;
                },
                alpha, duration);
        }
    }
    // A filled image's fill amount (the image keeps it in [0, 1], so an overshooting ease holds at the ends).
    static std::shared_ptr<PropertyTween<float>> FillTo(Image& image, float amount, float duration);
    // The volume of anything with volume() and SetVolume(float), such as an audio source.
    template <class T>
    static std::shared_ptr<PropertyTween<float>> VolumeTo(T& source, float volume, float duration) {
        Ref<T> ref(&source);
        return To<float>(
            Ref<Object>(ref), [ref] { return ref ? static_cast<float>(ref->volume()) : 0.0f; },
            [ref](const float& v) {
                if (ref) ref->SetVolume(v);
            },
            volume, duration);
    }
    // A volume behind a plain setter (a mixer parameter), ended with `owner` when one is given.
    static std::shared_ptr<PropertyTween<float>> VolumeTo(Ref<Object> owner, std::function<float()> getter,
                                                          std::function<void(const float&)> setter, float volume,
                                                          float duration);

    // Kills the running top-level tweens tied to `target` (set through SetTarget or made for it);
    // returns how many.
    static int Kill(const Object* target, bool complete = false);
    // Running top-level tweens of the current frame loop.
    static int ActiveCount();

private:
    static void Register(const std::shared_ptr<Tween>& tween);
};

}  // namespace Engine
