/*
 * Moves a UI element between the centres of two objects, in canvas coordinates. When the graph
 * starts, the target may be put under another parent; the first processed frame then reads both
 * end points, and later frames only interpolate between those stored values. When the graph stops,
 * the target goes back to the parent remembered at the start.
 */
#include "presentation/timeline/MoveToTargetExtensionBehaviour.h"

#include <algorithm>

#include "engine/ui/RectLayout.h"

namespace Quintara::Timeline {

namespace {

Engine::Vector2 Centre(const Engine::GameObject* object, Engine::Vector2 fallback) {
    if (!object) return fallback;
    const auto rect = Engine::RectLayout::CanvasRectOf(*object);
    return rect ? rect->center() : fallback;
}

Engine::Vector2 SizeOf(const Engine::GameObject* object) {
    if (!object) return {0, 0};
    const auto rect = Engine::RectLayout::CanvasRectOf(*object);
    return rect ? Engine::Vector2{rect->width, rect->height} : Engine::Vector2{0, 0};
}

Engine::Vector2 Lerp(Engine::Vector2 a, Engine::Vector2 b, double f) { return a + (b - a) * static_cast<float>(f); }

// Puts the element's centre at a canvas point, whatever its anchors.
void PlaceCentre(Engine::GameObject& element, Engine::Vector2 point) {
    // Shifts the anchored position by the gap between the wanted and the current centre, so
    // neither anchors nor pivot enter the sum. An element without a canvas rect stays where it is.
    const auto rect = Engine::RectLayout::CanvasRectOf(element);
    if (!rect) return;
    element.rectTransform.anchoredPosition += point - rect->center();
}

}  // namespace

double MoveToTargetExtensionBehaviour::Progress(double t, double d) {
    if (d <= 0.0) return 1.0;
    // The cap holds the element at the target: with d = 2, t = 0.9 gives 0.5, t = 1.8 gives 1 and
    // t = 2 stays at 1.
    return std::min(1.0, t / (0.9 * d));
}

void MoveToTargetExtensionBehaviour::OnGraphStart(const Engine::ClipFrame& /*frame*/) {
    if (NewTargetParent && TargetPosition) {
        // The centre has to be read before SetParent; PlaceCentre below uses it to keep the target
        // at the same spot on the canvas.
        const Engine::Vector2 at = Centre(TargetPosition.Get(), {0, 0});
        formerTargetParent = Engine::Ref<Engine::GameObject>(TargetPosition->parent());
        TargetPosition->SetParent(NewTargetParent.Get());
        TargetPosition->rectTransform.localScale = {1, 1};
        PlaceCentre(*TargetPosition, at);
    }
    // Makes the next processed frame read the end points again, after the target has its new
    // parent.
    isInitialized = false;
}

void MoveToTargetExtensionBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) {
    auto* element = dynamic_cast<Engine::GameObject*>(binding);
    if (!element) return;
    // The end points are read once per run, so a target that moves during the clip is not
    // followed.
    if (!isInitialized) {
        isInitialized = true;
        // A missing reference stands for the middle of the screen the element is on.
        const Engine::GameObject* root = element;
        while (root->parent()) root = root->parent();
        const Engine::Vector2 centre = Centre(root, {0, 0});
        targetPosition = Centre(TargetPosition.Get(), centre);
        initialPosition = Centre(InitialPosition.Get(), centre);
        PlaceCentre(*element, initialPosition);
        if (ApplySizeDelta) {
            initialSizeDelta = SizeOf(InitialPosition.Get());
            targetSizeDelta = SizeOf(TargetPosition.Get());
            element->rectTransform.sizeDelta = initialSizeDelta;
        }
    }
    const double k = Progress(frame.time, frame.duration);
    // The size is set before the centre is placed, because a change of size can shift the centre
    // when the pivot is not in the middle.
    if (ApplySizeDelta) element->rectTransform.sizeDelta = Lerp(initialSizeDelta, targetSizeDelta, k);
    PlaceCentre(*element, Lerp(initialPosition, targetPosition, k));
}

void MoveToTargetExtensionBehaviour::OnGraphStop(const Engine::ClipFrame& /*frame*/) {
    // Only the parent was remembered, so the target returns with scale 1 and anchored position (0,
    // 0). Without a remembered parent it is left alone.
    if (formerTargetParent && TargetPosition) {
        TargetPosition->SetParent(formerTargetParent.Get());
        TargetPosition->rectTransform.localScale = {1, 1};
        TargetPosition->rectTransform.anchoredPosition = {0, 0};
    }
    formerTargetParent = {};
}

}  // namespace Quintara::Timeline
