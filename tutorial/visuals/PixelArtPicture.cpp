#include "tutorial/visuals/PixelArtPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace Quintara::Tutorial {

int PixelArtPicture::BlockSide(const std::uint32_t* argb, int width, int height) {
    if (argb == nullptr || width <= 0 || height <= 0) return 1;
    const auto at = [&](int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; };
    for (int side = std::min(width, height); side > 1; --side) {
        if (width % side != 0 || height % side != 0) continue;
        bool uniform = true;
        for (int y = 0; y < height && uniform; ++y)
            for (int x = 0; x < width && uniform; ++x) uniform = at(x, y) == at(x - x % side, y - y % side);
        if (uniform) return side;
    }
    return 1;
}

void PixelArtPicture::SetPicture(std::shared_ptr<const Engine::Texture> texture) {
    pixels_.clear();
    width_ = height_ = 0;
    // The texture's pixels are read once, here (decoded for this read only when they are a
    // PNG's): the squares are all the drawing needs.
    if (texture)
        texture->UsePixels([&](const std::uint32_t* argb) { ReadSquares(argb, texture->Width(), texture->Height()); });
    static_assert(sizeof(Pixel) == 8, "no padding: the squares are keyed as bytes");
    pictureKey_ = Engine::VisualKey().Add(pixels_.data(), pixels_.size() * sizeof(Pixel)).Value();
}

void PixelArtPicture::ReadSquares(const std::uint32_t* argb, int textureWidth, int textureHeight) {
    // A picture scaled up by whole blocks is drawn by its cells, not by its texture's pixels (a
    // square each, with its gap, would lay a fine mesh over it). Rows go top to bottom.
    const int side = BlockSide(argb, textureWidth, textureHeight);
    if (argb == nullptr) return;
    width_ = textureWidth / side;
    height_ = textureHeight / side;
    const auto at = [&](int x, int row) {
        return argb[static_cast<std::size_t>(row * side) * textureWidth + static_cast<std::size_t>(x * side)];
    };
    // Counted by cells: a picture scaled up by blocks of `side` has side * side pixels a cell.
    std::size_t shown = 0;
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x) shown += (at(x, row) >> 24) != 0;
    pixels_.reserve(shown);
    // Drawn like a pen would: row by row from the top, every other row the other way.
    for (int row = 0; row < height_; ++row) {
        for (int i = 0; i < width_; ++i) {
            const int x = row % 2 == 0 ? i : width_ - 1 - i;
            if ((at(x, row) >> 24) != 0)
                pixels_.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(row), at(x, row)});
        }
    }
}

void PixelArtPicture::Draw(Engine::IRenderer& renderer, const Engine::GraphicDrawArgs& args) const {
    if (width_ <= 0 || height_ <= 0) return;
    const Engine::Rect& r = args.rect;
    // The smaller ratio keeps the cells square. A 16x20 picture in a 640x640 rectangle gets cells
    // of 32, is 512 wide and leaves 64 on either side.
    const float cell = std::min(r.width / static_cast<float>(width_), r.height / static_cast<float>(height_));
    const float left = r.x + (r.width - cell * width_) * 0.5f;
    // The upper edge of the picture; y grows upwards here, so rows are subtracted from it.
    const float top = r.y + r.height - (r.height - cell * height_) * 0.5f;
    // With `revealed` at 2.25, two squares are drawn whole and the third at a quarter of its side.
    // Values below 0 draw nothing, and values beyond the count draw just the full picture.
    const int whole = std::clamp(static_cast<int>(std::floor(revealed)), 0, PixelCount());
    const float growing = revealed - static_cast<float>(whole);
    const Engine::Color tint = DrawColor(args.alpha);
    auto square = [&](const Pixel& p, float size) {
        const float inner = cell * (1.0f - gap) * size;
        const float cx = left + (static_cast<float>(p.x) + 0.5f) * cell;
        const float cy = top - (static_cast<float>(p.y) + 0.5f) * cell;
        const Engine::Color shade =
            Engine::ColorFromBytes(static_cast<std::uint8_t>(p.argb >> 16), static_cast<std::uint8_t>(p.argb >> 8),
                                   static_cast<std::uint8_t>(p.argb), static_cast<std::uint8_t>(p.argb >> 24));
        const Engine::Color c{shade.r * tint.r, shade.g * tint.g, shade.b * tint.b, shade.a * tint.a};
        if (inner > 0.0f && c.a > 0.0f)
            renderer.FillRect(
                args.canvas.CanvasToScreen(Engine::Rect{cx - inner * 0.5f, cy - inner * 0.5f, inner, inner}), c);
    };
    for (int i = 0; i < whole; ++i) square(pixels_[static_cast<std::size_t>(i)], 1.0f);
    if (whole < PixelCount() && growing > 0.0f) square(pixels_[static_cast<std::size_t>(whole)], growing);
}

std::uint64_t PixelArtPicture::ComputeVisualKey() const {
    return Engine::VisualKey()
        .Add(Graphic::ComputeVisualKey())
        .Add(revealed)
        .Add(gap)
        .Add(width_)
        .Add(height_)
        .Add(pictureKey_)
        .Value();
}

}  // namespace Quintara::Tutorial
