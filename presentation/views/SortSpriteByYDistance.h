#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/SpriteRenderer.h"

namespace Engine {
class GameObject;
}

namespace Quintara::UI {

// Orders world sprites by height: the lower an object stands, the later (in front) it draws.
// The sorting order is -(y × distanceMultiplier), truncated toward zero, where y is the world
// height of positionReference (its own object when unset) plus yOffset, a share
// (yOffsetRelative) of half the sprite's world height.
class SortSpriteByYDistance : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> positionReference;
    float yOffsetRelative = 0.0f;
    bool updateOffset = true;
    float distanceMultiplier = 10.0f;
    float yOffset = 0.0f;

    float GetCorrectedYPosition();
    // The order for a corrected height.
    static int SortingOrderFor(float correctedY, float multiplier);

protected:
    void Start() override;
    void Update() override;

private:
    void ComputeOffset();
    Engine::Ref<Engine::SpriteRenderer> renderer_;
};

}  // namespace Quintara::UI
