/*
 * Reports the world bounds of a sprite renderer and logs them on each call. The renderer is looked
 * up on first need and kept in the public field; without one the result is an empty rectangle.
 */
#include "presentation/views/BoundsGeneratorFromSprite.h"

#include <string>

#include "engine/core/Debug.h"

namespace Quintara::UI {

Engine::Rect BoundsGeneratorFromSprite::GetBoundBox() {
    if (!spriteRenderer) spriteRenderer = Engine::Ref<Engine::SpriteRenderer>(GetComponent<Engine::SpriteRenderer>());
    const Engine::Rect bounds = spriteRenderer ? spriteRenderer->WorldBounds() : Engine::Rect{};
    Engine::Debug::Log("[Bounds] " + std::to_string(bounds.x) + ", " + std::to_string(bounds.y) + " size " +
                       std::to_string(bounds.width) + " x " + std::to_string(bounds.height));
    return bounds;
}

}  // namespace Quintara::UI
