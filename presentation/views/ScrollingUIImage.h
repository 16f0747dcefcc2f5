#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"

namespace Quintara::UI {

// A tiled background that drifts: every frame, after the updates, the image's texture offset
// moves by uvAnimationRate (texture units a second) times the frame time, the other way round
// when InvertedScrolling. The image is the raw image of its own object, whose uvRect is its own.
// It asks for every frame while it drifts, and rests while its canvas is covered.
class ScrollingUIImage : public Engine::Behaviour {
public:
    Engine::Vector2 uvAnimationRate{-0.1f, -0.1f};
    bool InvertedScrolling = false;
    Engine::Ref<Engine::RawImage> image;

    float directionMultiplier() const { return InvertedScrolling ? -1.0f : 1.0f; }
    // Shows the sprite's texture, tiled, keeping the offset reached so far.
    void SetBackgroundSprite(const std::shared_ptr<Engine::Sprite>& sprite);

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Quintara::UI
