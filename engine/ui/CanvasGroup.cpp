#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Engine {

namespace {

// Calls visit on each enabled group from the object upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F visit) {
    // Asked by every selectable each frame: an exact type test on the components (the class is
    // final), no list made.
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (typeid(*c) != typeid(CanvasGroup) || c->IsDestroyRequested()) continue;
            const auto& g = static_cast<const CanvasGroup&>(*c);
            if (!g.enabled()) continue;
            visit(g);
            if (g.ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace Engine
