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

    // A frame's samples: a first sample that is a move is hit against what the screen shows (the
    // layout last drawn, while it stands: no object freed since, the same screen) and the moves
    // right after it too; any other sample after a move against the layout of that move when it
    // was made in this frame; everything else against the layout as it is then (a press may open
    // a sheet the next press must land on). A drag's moves thus lay the screen out only for drawing.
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

    // Which layout a sample is hit against.
    enum class Layout {
        Now,    // laid out again first
        Last,   // the last layout pass's (within a frame's input)
        Shown,  // the one last drawn where it stands, else laid out again
    };
    static std::vector<RaycastResult> Raycast(Vector2 screenPosition, Layout layout);
    void Process(const PointerSample& sample, Layout layout);
    void Hover(PointerState& state, GameObject* hit);
    void Press(PointerState& state, GameObject* hit);
    void Move(PointerState& state);
    void Release(PointerState& state, GameObject* hit);

    std::map<std::int64_t, PointerState> pointers_;
};

}  // namespace Engine
