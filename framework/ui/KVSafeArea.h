#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace KVKit {

// Keeps its own rectangle, directly under a canvas, exactly over the screen's safe area, and
// follows every announced screen change. The parent must exist and carry a canvas
// (ArgumentNullException otherwise, when created or enabled).
class KVSafeArea : public Engine::Behaviour {
public:
    struct Offsets {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };

    void SetReferences();
    void UpdateDimensions();
    // Whole-pixel margins of the safe area from each screen edge.
    static Offsets GetSafeAreaOffsets();

    Engine::Vector2 rootCanvasSize;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::GameObject* parent_ = nullptr;
    int token_ = 0;
};

}  // namespace KVKit
