#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Quintara::UI {

// How far the screen's safe area lies inside each screen edge, in whole pixels.
struct SafeAreaOffsets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const SafeAreaOffsets&) const = default;
};

// Keeps a rectangle (its own unless `target` names another) exactly over the screen's safe area:
// when it starts the rectangle is stretched over its whole parent and then pulled in from each
// edge by the safe area's inset. With UseUpdateLoop it follows the safe area every frame; a screen
// that lays itself out again (a window resize) may call UpdateCanvas instead.
class UICanvasSafeArea : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> target;  // scene-supplied; its own object when not set
    bool UseUpdateLoop = false;

    // The edge offsets applied last, in the parent's units: (left, bottom) and (-right, -top).
    Engine::Vector2 offsetMin{0.0f, 0.0f};
    Engine::Vector2 offsetMax{0.0f, 0.0f};

    // Left = the safe area's left edge, top = screen height - its top edge, right = screen width -
    // its right edge, bottom = its bottom edge; each rounded to the nearest pixel (halves to even).
    static SafeAreaOffsets GetSafeAreaOffsets();
    // Screen pixels per unit of the object's parent (the outermost canvas's scale times the
    // parents' scales); (1, 1) outside a canvas.
    static Engine::Vector2 PixelsPerParentUnit(const Engine::GameObject& object);
    // Sets a rectangle's lower-left and upper-right corners relative to its anchors, keeping the
    // anchors and pivot.
    static void SetEdgeOffsets(Engine::GameObject& object, Engine::Vector2 lowerLeft, Engine::Vector2 upperRight);

    // ApplyOffsets(GetSafeAreaOffsets()).
    virtual void UpdateCanvas();
    // Pulls the rectangle in from its parent's edges by the insets (screen pixels, turned into the
    // parent's units).
    void ApplyOffsets(const SafeAreaOffsets& offsets);

protected:
    void Start() override;
    void Update() override;

    Engine::GameObject* Target() const;
};

}  // namespace Quintara::UI
