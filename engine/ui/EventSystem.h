#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;

// Turns pointer samples into UI events. A pointer hits the top-most raycast-target graphic under
// it (canvases by sorting order, then drawing order within a canvas, last drawn first).
// - enter / exit as the hovered object (and its parents) changes; a finger exits when lifted
// - down on press; up to the pressed object on release; click when released over what was pressed
// - begin drag once the pressed pointer moved dragThreshold pixels, drag on every move after,
//   end drag on release. A drag taken by another object than the pressed one ends the press: that
//   object gets its up at once and no click.
class EventSystem {
public:
    float dragThreshold = 10.0f;  // window pixels

    struct RaycastResult {
        GameObject* gameObject;
        Graphic* graphic;
        Canvas* canvas;
    };
    // Everything under the point that takes pointers, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    // A frame's samples: the first is hit against the layout as it is then, the moves after it
    // against that same layout (a drag's many moves in one frame lay the screen out once), and
    // a sample after a press or a release against a new one.
    void Process(const std::vector<PointerSample>& samples);
    void Process(const PointerSample& sample);

    // Whether that pointer is pressed, as far as the UI knows.
    bool IsPressed(std::int64_t pointerId) const;

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // the hovered object first, then its parents
        bool pressed = false;
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
    };

    // Hits against the canvases' layout, laid out again first when `layOut`.
    static std::vector<RaycastResult> Raycast(Vector2 screenPosition, bool layOut);
    void Process(const PointerSample& sample, bool layOut);
    void Hover(PointerState& state, GameObject* hit);
    void Press(PointerState& state, GameObject* hit);
    void Move(PointerState& state);
    void Release(PointerState& state, GameObject* hit);

    std::map<std::int64_t, PointerState> pointers_;
};

}  // namespace Engine
