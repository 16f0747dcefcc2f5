#include "presentation/views/ScrollingUIImage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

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
    // Nothing of it shows under a full-screen screen: it rests there and drifts on afterwards.
    if (const auto* canvas = Engine::Canvas::Of(*gameObject()); canvas != nullptr && canvas->IsCovered()) return;
    const float step = Engine::Time::deltaTime * directionMultiplier();
    // Kept within one tile, so a long session never loses precision; the texture repeats.
    raw->uvRect.x = std::fmod(raw->uvRect.x + uvAnimationRate.x * step, 1.0f);
    raw->uvRect.y = std::fmod(raw->uvRect.y + uvAnimationRate.y * step, 1.0f);
    // A smooth drift: every frame shows it moved.
    if (uvAnimationRate != Engine::Vector2::zero() && Engine::Time::timeScale > 0.0f)
        if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
}

}  // namespace Quintara::UI
