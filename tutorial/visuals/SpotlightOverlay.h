#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class GameObject;
}

namespace Quintara::Tutorial {

// The spotlight's dark overlay: its rectangle in materialColor except where the hole object lies
// (the hole's own art rounds the corners). The spotlight fades materialColor; `color`, the
// image's own colour, is kept as the spotlight sets it and does not tint the overlay.
class SpotlightOverlay : public Engine::Graphic {
public:
    Engine::Color materialColor = Engine::Color::clear();
    Engine::Ref<Engine::GameObject> hole;

    void Draw(Engine::IRenderer& renderer, const Engine::GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;
};

}  // namespace Quintara::Tutorial
