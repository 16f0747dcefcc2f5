#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class GridLayoutGroup;
}  // namespace Engine

namespace KVKit {

// Sizes the cells of the grid layout on its own object as fractions of a viewport rectangle,
// once, when it starts. A fraction of exactly 0 leaves that side of the cell as it is.
class CorrectGridCellByResolution : public Engine::Behaviour {
public:
    float xViewPortPercentage = 0.0f;
    float yViewPortPercentage = 0.0f;
    Engine::Ref<Engine::GameObject> viewport;  // scene-supplied; its laid-out rectangle is read

    Engine::Ref<Engine::GridLayoutGroup> grid;

    void AdjustCellSize();

protected:
    void Start() override;
};

}  // namespace KVKit
