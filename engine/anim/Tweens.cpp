/*
 * Builds property tweens for layout, colour, fill, rotation and volume values, and counts or kills
 * the running ones. The factories that take an object capture a Ref to it in a getter and a setter
 * and pass both to To, which ties the tween to its target and registers it with the runner. The
 * lambdas test the Ref on every call, so a call after the object is gone reads a default and
 * writes nothing. Kill and ActiveCount look up an existing runner without making one.
 */
#include "engine/anim/Tweens.h"

#include <cmath>

#include "engine/anim/TweenRunner.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace Engine {

namespace {

// The pivot of `t` inside its parent's rectangle, in the parent's units.
Vector2 PivotIn(const Rect& parent, const RectTransform& t) {
    const Rect r = t.RectIn(parent);
    // With r.x 100, r.width 200 and pivot.x 0.5 the result is 100 + 200 * 0.5 = 200.
    return {r.x + r.width * t.pivot.x, r.y + r.height * t.pivot.y};
}

// Where the parent of `object` lays it out, when it is under a canvas.
std::optional<LayoutSpace> ParentSpace(const GameObject& object) {
    // With no parent there is no layout space, and the callers fall back to the plain anchored
    // position.
    if (object.parent() == nullptr) return std::nullopt;
    return RectLayout::SpaceOf(*object.parent());
}

Vector2 CanvasPosition(const GameObject& object) {
    if (auto parent = ParentSpace(object)) return parent->ToCanvas(PivotIn(parent->rect, object.rectTransform));
    return object.rectTransform.anchoredPosition;
}

void SetCanvasPosition(GameObject& object, Vector2 position) {
    RectTransform& t = object.rectTransform;
    if (auto parent = ParentSpace(object)) {
        // Shifts by the gap between the wanted and the present pivot, both in parent units, so the
        // anchors need no separate handling. With the pivot at 200, a wanted 250 and an
        // anchoredPosition of 30, the new value is 30 + (250 - 200) = 80.
        t.anchoredPosition += parent->FromCanvas(position) - PivotIn(parent->rect, t);
        return;
    }
    t.anchoredPosition = position;
}

float ShortestEnd(float start, float end) {
    // fmod keeps the sign and leaves a delta within one turn either way, so a single correction is
    // enough. From 350 to 10 the delta is -340, corrected to 20, and the end becomes 370; from 10
    // to 350 it is -10. The end may therefore lie outside 0 to 360, and a delta of exactly 180
    // keeps its direction.
    float delta = std::fmod(end - start, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return start + delta;
}

}  // namespace

void Tweens::Register(const std::shared_ptr<Tween>& tween) {
    if (TweenRunner* runner = TweenRunner::Current()) runner->Add(tween);
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    Register(sequence);
    return sequence;
}

std::shared_ptr<PropertyTween<Vector2>> Tweens::MoveTo(GameObject& object, Vector2 position, float duration) {
    Ref<GameObject> ref(&object);
    return To<Vector2>(
        ref, [ref] { return ref ? CanvasPosition(*ref) : Vector2{}; },
        [ref](const Vector2& p) {
            // The canvas point is converted again on every write, so the path stays right in
            // canvas units even if the parent moves during the tween.
            if (ref) SetCanvasPosition(*ref, p);
        },
        position, duration);
}

std::shared_ptr<PropertyTween<Vector2>> Tweens::AnchorPosTo(GameObject& object, Vector2 position, float duration) {
    Ref<GameObject> ref(&object);
    return To<Vector2>(
        ref, [ref] { return ref ? ref->rectTransform.anchoredPosition : Vector2{}; },
        [ref](const Vector2& p) {
            if (ref) ref->rectTransform.anchoredPosition = p;
        },
        position, duration);
}

std::shared_ptr<PropertyTween<Vector2>> Tweens::ScaleTo(GameObject& object, Vector2 scale, float duration) {
    Ref<GameObject> ref(&object);
    return To<Vector2>(
        ref, [ref] { return ref ? ref->rectTransform.localScale : Vector2{}; },
        [ref](const Vector2& s) {
            if (ref) ref->rectTransform.localScale = s;
        },
        scale, duration);
}

std::shared_ptr<PropertyTween<Vector2>> Tweens::ScaleTo(GameObject& object, float scale, float duration) {
    return ScaleTo(object, Vector2{scale, scale}, duration);
}

std::shared_ptr<PropertyTween<Vector2>> Tweens::SizeTo(GameObject& object, Vector2 size, float duration) {
    Ref<GameObject> ref(&object);
    return To<Vector2>(
        ref, [ref] { return ref ? ref->rectTransform.sizeDelta : Vector2{}; },
        [ref](const Vector2& s) {
            if (ref) ref->rectTransform.sizeDelta = s;
        },
        size, duration);
}

std::shared_ptr<PropertyTween<float>> Tweens::RotateTo(Ref<Object> target, std::function<float()> getter,
                                                       std::function<void(const float&)> setter, float degrees,
                                                       float duration, RotateMode mode) {
    auto tween = To<float>(std::move(target), std::move(getter), std::move(setter), degrees, duration);
    // The shorter way depends on the start angle, which is not read until the delay is over, so
    // the end is worked out by a resolver then. Full keeps `degrees` as the end.
    if (mode == RotateMode::Shortest)
        tween->SetEndResolver([](const float& start, const float& end) { return ShortestEnd(start, end); });
    return tween;
}

std::shared_ptr<PropertyTween<Color>> Tweens::ColorTo(Graphic& graphic, Color color, float duration) {
    Ref<Graphic> ref(&graphic);
    return To<Color>(
        Ref<Object>(ref), [ref] { return ref ? ref->color : Color{}; },
        [ref](const Color& c) {
            if (ref) ref->color = c;
        },
        color, duration);
}

std::shared_ptr<PropertyTween<float>> Tweens::FillTo(Image& image, float amount, float duration) {
    Ref<Image> ref(&image);
    return To<float>(
        Ref<Object>(ref), [ref] { return ref ? ref->fillAmount() : 0.0f; },
        [ref](const float& v) {
            if (ref) ref->SetFillAmount(v);
        },
        amount, duration);
}

std::shared_ptr<PropertyTween<float>> Tweens::VolumeTo(Ref<Object> owner, std::function<float()> getter,
                                                       std::function<void(const float&)> setter, float volume,
                                                       float duration) {
    // An empty owner takes the overload without a target, so SetTarget is not called with an empty
    // handle.
    if (owner) return To<float>(std::move(owner), std::move(getter), std::move(setter), volume, duration);
    return To<float>(std::move(getter), std::move(setter), volume, duration);
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenRunner* runner = TweenRunner::Find();
    if (!runner || !target) return 0;
    int count = 0;
    // The loop runs over a snapshot, so callbacks run by Kill can add or end tweens without
    // disturbing it. IsActive is tested again because an earlier callback may have killed a later
    // entry, which is then not counted.
    for (const auto& tween : runner->ActiveTweens()) {
        if (!tween->HasTarget() || tween->Target().Get() != target || !tween->IsActive()) continue;
        tween->Kill(complete);
        ++count;
    }
    return count;
}

int Tweens::ActiveCount() {
    TweenRunner* runner = TweenRunner::Find();
    return runner ? static_cast<int>(runner->ActiveTweens().size()) : 0;
}

}  // namespace Engine
