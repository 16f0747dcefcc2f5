#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Quintara::UI {

enum class ExtendOverSafeAreaDirection { Up = 0, Right = 1, Down = 2, Left = 3 };

// Grows a rectangle (its own unless `target` names another) past one edge of the safe area, by
// that edge's inset, so that a bar laid out inside the safe area still reaches the screen's edge
// behind a notch. Acts when it starts; with UseUpdateLoop again every frame (each time growing by
// the inset once more, so a scene sets that only for a rectangle it lays out itself every frame).
class UICanvasExtendOverSafeArea : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> target;  // scene-supplied; its own object when not set
    ExtendOverSafeAreaDirection Direction = ExtendOverSafeAreaDirection::Up;
    bool UseUpdateLoop = false;

    // Adds the edge's inset (in the parent's units) to the size on that axis and moves the
    // rectangle by the pivot's share of it towards that edge; any other direction does nothing.
    void ExtendCanvas();

protected:
    void Start() override { ExtendCanvas(); }
    void Update() override {
        if (UseUpdateLoop) ExtendCanvas();
    }
};

}  // namespace Quintara::UI
