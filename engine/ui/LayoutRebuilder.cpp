#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& object) {
    for (LayoutGroup* g : object.GetComponentsInChildren<LayoutGroup>(true)) g->MarkForRebuild();
    // The whole tree the object is in, outer canvases first, so a nested one reads its final place.
    GameObject* top = &object;
    while (top->parent() != nullptr) top = top->parent();
    for (Canvas* c : top->GetComponentsInChildren<Canvas>()) c->UpdateLayout();
}

}  // namespace Engine
