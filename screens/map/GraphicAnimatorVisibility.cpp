/*
 * Tests after the frame's updates whether the element lies on its canvas, and touches the animator
 * only when its state differs from that answer.
 */
#include "screens/map/GraphicAnimatorVisibility.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasVisibility.h"

namespace Quintara::Map {

void GraphicAnimatorVisibility::LateUpdate() {
    auto* target = animator.Get();
    if (!target) return;
    const bool shown = !Engine::IsOutsideCanvas(*gameObject());
    if (target->enabled() != shown) target->SetEnabled(shown);
}

}  // namespace Quintara::Map
