#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/SpriteRenderer.h"
#include "presentation/views/IBoundsGenerator.h"

namespace Quintara::UI {

// The world rectangle of a sprite renderer (its own object's when unset), written to the console.
class BoundsGeneratorFromSprite : public Engine::Behaviour, public IBoundsGenerator {
public:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    Engine::Rect GetBoundBox() override;
};

}  // namespace Quintara::UI
