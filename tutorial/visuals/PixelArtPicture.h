#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine {
class Texture;
}

namespace Quintara::Tutorial {

// A picture drawn as squares, one per non-clear cell of its texture (a pixel, or a block of one
// colour when the picture was scaled up by whole blocks), revealed in drawing order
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

    // The side of the largest square blocks of one colour that tile the picture (1 when none do).
    static int BlockSide(const std::uint32_t* argb, int width, int height);

    void Draw(Engine::IRenderer& renderer, const Engine::GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;

private:
    // Small: a picture has tens of thousands of them.
    struct Pixel {
        std::uint16_t x = 0;
        std::uint16_t y = 0;  // from the top
        std::uint32_t argb = 0;
    };
    // The squares of `width` x `height` pixels (0xAARRGGBB rows from the top; none when null).
    void ReadSquares(const std::uint32_t* argb, int width, int height);

    std::vector<Pixel> pixels_;     // in drawing order
    std::uint64_t pictureKey_ = 0;  // of the squares' places and colours, taken when the picture is set
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Quintara::Tutorial
