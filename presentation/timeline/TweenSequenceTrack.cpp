/*
 * Starts a tween sequence for the bound object and then lets it run by itself. The first processed
 * frame may move the object under a new parent; then, once per bound object, a sequence is built
 * from the target's pivot and size and played. Later frames with the same object return early, so
 * the clip time does not drive the motion.
 */
#include "presentation/timeline/TweenSequenceTrack.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectLayout.h"

namespace Quintara::Timeline {

namespace {

// The pivot of an element in canvas units.
std::optional<Engine::Vector2> PivotOf(const Engine::GameObject& object) {
    // The pivot is a fraction of the rect: with x = 100, width = 50 and pivot.x = 0.5 the result
    // is x = 125.
    const auto rect = Engine::RectLayout::CanvasRectOf(object);
    if (!rect) return std::nullopt;
    const auto& pivot = object.rectTransform.pivot;
    return Engine::Vector2{rect->x + rect->width * pivot.x, rect->y + rect->height * pivot.y};
}

}  // namespace

std::unique_ptr<Engine::TimelineClipBehaviour> TweenSequenceClip::CreateBehaviour(Engine::TimelineDirector& director) {
    auto behaviour = std::make_unique<TweenSequenceBehaviour>();
    behaviour->targetUIPos = Engine::Ref<Engine::GameObject>(targetUIPos.Resolve(director));
    behaviour->targetUISize = Engine::Ref<Engine::GameObject>(targetUISize.Resolve(director));
    behaviour->newParent = Engine::Ref<Engine::GameObject>(newParent.Resolve(director));
    behaviour->ease = ease;
    return behaviour;
}

void TweenSequenceBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) {
    auto* object = dynamic_cast<Engine::GameObject*>(binding);
    if (!object) {
        Engine::Debug::LogError("[TweenSequenceBehaviour] The target object is missing.");
        return;
    }
    if (!isInitialized) {
        // Set even when there is no new parent. The reparenting is done once per behaviour, so an
        // object bound later keeps its own parent.
        isInitialized = true;
        if (newParent) {
            // Under the new parent at the same place, drawn at the same size.
            const auto before = PivotOf(*object);
            const auto& parentScale = newParent->rectTransform.localScale;
            auto& t = object->rectTransform;
            object->SetParent(newParent.Get());
            // Size times local scale stays the same: 100 at scale 1 becomes 50 at scale 2. This
            // has to read the old localScale before the next statement overwrites it; a zero scale
            // skips the division and leaves the size.
            if (parentScale.x != 0 && parentScale.y != 0)
                t.sizeDelta = {t.sizeDelta.x * t.localScale.x / parentScale.x,
                               t.sizeDelta.y * t.localScale.y / parentScale.y};
            t.localScale = {parentScale.x, parentScale.y};
            // Measured after the parent, size and scale have changed, so that the shift makes up
            // for all three. It is skipped if either pivot is unknown.
            if (const auto after = PivotOf(*object); before && after) t.anchoredPosition += *before - *after;
        }
    }
    if (object == animatedObject.Get()) return;
    animatedObject = Engine::Ref<Engine::GameObject>(object);
    if (sequence) {
        // Rewound before it is killed, so the previous sequence goes back to its start instead of
        // stopping midway.
        sequence->Rewind();
        sequence->Kill();
    }
    sequence = Engine::Tweens::NewSequence();
    sequence->SetEase(ease);
    // The tweens get the clip's full length, counted from the frame that builds them.
    const float duration = static_cast<float>(frame.duration);
    if (targetUIPos)
        if (const auto to = PivotOf(*targetUIPos)) sequence->Join(Engine::Tweens::MoveTo(*object, *to, duration));
    // The size follows targetUIPos's, once per object as the move does.
    if (targetUISize && targetUIPos)
        if (const auto rect = Engine::RectLayout::CanvasRectOf(*targetUIPos))
            sequence->Join(Engine::Tweens::SizeTo(*object, {rect->width, rect->height}, duration));
    sequence->Play();
}

}  // namespace Quintara::Timeline
