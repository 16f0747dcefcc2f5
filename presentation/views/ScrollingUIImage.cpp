/*
 * Moves a raw image's uvRect offset once per frame and swaps its texture without touching that
 * offset.
 */
#include "presentation/views/ScrollingUIImage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quintara::UI {

void ScrollingUIImage::Awake() {
    if (!image) image = Engine::Ref<Engine::RawImage>(GetComponent<Engine::RawImage>());
}

void ScrollingUIImage::SetBackgroundSprite(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (auto* raw = image.Get()) raw->texture = sprite ? sprite->GetTexture() : nullptr;
}

void ScrollingUIImage::LateUpdate() {
    auto* raw = image.Get();
    if (!raw) return;
    const float step = Engine::Time::deltaTime * directionMultiplier();
    // Kept within one tile, so a long session never loses precision; the texture repeats.
    raw->uvRect.x = std::fmod(raw->uvRect.x + uvAnimationRate.x * step, 1.0f);
    // fmod keeps the sign of its first argument, so a negative rate runs from 0 towards -1 and
    // wraps there: -0.95 - 0.1 = -1.05 becomes -0.05.
    raw->uvRect.y = std::fmod(raw->uvRect.y + uvAnimationRate.y * step, 1.0f);
}

}  // namespace Quintara::UI
