/*
 * Turns a world height into a sprite's sorting order every frame. Start fetches the renderer and
 * takes a first offset from its bounds; each Update refreshes that offset if asked, adds it to the
 * reference's height and writes the resulting order to the renderer.
 */
#include "presentation/views/SortSpriteByYDistance.h"

#include "engine/core/GameObject.h"

namespace Quintara::UI {

namespace {

// An object's world height: its anchored positions added up through its parents, each scaled by
// the scales above it (as the sprite renderer places it).
float WorldY(const Engine::GameObject& object) {
    float y = object.rectTransform.anchoredPosition.y;
    // Each parent scales what was gathered below it before adding its own position: a child at 2
    // under a parent at 10 with scale 3 stands at 10 + 2 * 3 = 16.
    for (const Engine::GameObject* parent = object.parent(); parent; parent = parent->parent())
        y = parent->rectTransform.anchoredPosition.y + y * parent->rectTransform.localScale.y;
    return y;
}

}  // namespace

int SortSpriteByYDistance::SortingOrderFor(float correctedY, float multiplier) {
    // Height 1.27 times 10 gives 12.7, cut to 12, so order -12.
    return -static_cast<int>(correctedY * multiplier);
}

void SortSpriteByYDistance::Start() {
    renderer_ = Engine::Ref<Engine::SpriteRenderer>(GetComponent<Engine::SpriteRenderer>());
    if (!positionReference) positionReference = Engine::Ref<Engine::GameObject>(gameObject());
    ComputeOffset();
}

void SortSpriteByYDistance::ComputeOffset() {
    if (auto* renderer = renderer_.Get()) yOffset = renderer->WorldBounds().height * 0.5f * yOffsetRelative;
}

float SortSpriteByYDistance::GetCorrectedYPosition() {
    if (updateOffset) ComputeOffset();
    const Engine::GameObject* reference = positionReference ? positionReference.Get() : gameObject();
    return WorldY(*reference) + yOffset;
}

void SortSpriteByYDistance::Update() {
    const float y = GetCorrectedYPosition();
    if (auto* renderer = renderer_.Get()) renderer->sortingOrder = SortingOrderFor(y, distanceMultiplier);
}

}  // namespace Quintara::UI
