#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class GameObject;
}

namespace Quintara::UI {

// Lets the player drag a rectangle: every drag event moves it by the pointer's movement since the
// previous event, in pixels, without bounds. It moves its own object unless `target` is set.
class UIDragHandler : public Engine::Behaviour, public Engine::IBeginDragHandler, public Engine::IDragHandler {
public:
    Engine::Ref<Engine::GameObject> target;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
};

}  // namespace Quintara::UI
