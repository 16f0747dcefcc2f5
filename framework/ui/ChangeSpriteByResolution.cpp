/*
 * Chooses a sprite by screen proportions and height, then scales the object from the sprite now
 * shown, even if no entry matched.
 */
#include "framework/ui/ChangeSpriteByResolution.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"

namespace KVKit {

void ChangeSpriteByResolution::AdjustByAspectRatio() {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    lastAspectRatio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!spriteRenderer) return;

    long long bestDistance = 2000;
    for (const auto& entry : images) {
        // Widened before subtracting, so extreme resolutions cannot overflow.
        const long long distance = std::llabs(static_cast<long long>(entry.resolution) - height);
        if (CloseEnough(lastAspectRatio, entry.aspectRatio) && distance < bestDistance) {
            spriteRenderer->sprite = entry.image;
            bestDistance = distance;
        }
    }

    auto& transform = rectTransform();
    // Full size remains in force when the sprite, the camera or a usable sprite height is missing.
    transform.localScale = {1.0f, 1.0f};
    const auto& sprite = spriteRenderer->sprite;
    if (!sprite || !sceneCamera) return;
    const float spriteHeight = sprite->rect().height / sprite->pixelsPerUnit();
    if (spriteHeight <= 0.0f) return;
    // With orthographic size 5 the camera shows 10 units; a sprite of 1000 pixels at 100 per unit
    // is also 10 high, so s is 2.
    const float s = 2.0f * (2.0f * sceneCamera->orthographicSize) / spriteHeight;
    transform.localScale = {s, s};
}

}  // namespace KVKit
