#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine {
class Texture;
}

namespace Quintara::Tutorial {

// A picture drawn as squares, one per non-clear pixel of its texture, revealed in drawing order
// (row by row from the top, alternating direction like a pen) up to `revealed` of them; the
// last one revealed grows in. Its rectangle holds the picture with square pixels, centred.
class PixelArtPicture : public Engine::Graphic {
public:
    void SetPicture(std::shared_ptr<const Engine::Texture> texture);
    int PixelCount() const { return static_cast<int>(pixels_.size()); }
    // How many pixels show, with the fraction of the next one grown in.
    float revealed = 0.0f;
    // Gap between squares as a fraction of a square.
    float gap = 0.12f;

    void Draw(Engine::IRenderer& renderer, const Engine::GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;

private:
    // Small: a picture has tens of thousands of them.
    struct Pixel {
        std::uint16_t x = 0;
        std::uint16_t y = 0;  // from the top
        std::uint32_t argb = 0;
    };
    std::vector<Pixel> pixels_;  // in drawing order
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Quintara::Tutorial
