/*
 * Paints level pictures and other images into a pixel buffer and encodes it as PNG bytes in
 * memory. OfPicture sizes the image from the picture and a scale, then paints each cell as a
 * square through Fill. Fill and Draw clip to the image, so their rectangles may reach past its
 * edges.
 */
#include "tools/contentbuild/RgbaImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>

namespace Quintara::ContentBuild {

RgbaImage::RgbaImage(int width, int height) : width_(width), height_(height) {
    if (width < 1 || height < 1) throw std::invalid_argument("an image needs at least one pixel");
    // Widened before multiplying, so the product is not computed in int.
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void RgbaImage::Fill(int x, int y, int width, int height, Rgba colour) {
    for (int py = std::max(y, 0); py < std::min(y + height, height_); ++py) {
        for (int px = std::max(x, 0); px < std::min(x + width, width_); ++px) Set(px, py, colour);
    }
}

void RgbaImage::Draw(const RgbaImage& other, int x, int y) {
    for (int oy = 0; oy < other.height_; ++oy) {
        for (int ox = 0; ox < other.width_; ++ox) {
            const int px = x + ox;
            const int py = y + oy;
            const Rgba colour = other.Get(ox, oy);
            // Fully transparent pixels leave the target as it was; others replace it without
            // blending.
            if (colour.a != 0 && px >= 0 && py >= 0 && px < width_ && py < height_) Set(px, py, colour);
        }
    }
}

std::string RgbaImage::EncodePng() const {
    static_assert(sizeof(Rgba) == 4, "pixels are handed to the encoder as packed RGBA");
    std::string bytes;
    const int written = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appends, because the encoder may deliver its output in several pieces.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &bytes, width_, height_, 4, pixels_.data(), width_ * 4);
    if (written == 0) throw std::runtime_error("the PNG encoder failed");
    return bytes;
}

RgbaImage RgbaImage::OfPicture(const LevelPicture& picture, int scale) {
    RgbaImage image(picture.Width * scale, picture.Height * scale);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) image.Fill(x * scale, y * scale, scale, scale, picture.ColourAt(x, y));
    }
    return image;
}

int RgbaImage::ScaleToFit(const LevelPicture& picture, int side) {
    // A 15x20 picture with side 100 gets 100 / 20 = 5. The inner 1 prevents division by zero; the
    // outer one means a picture larger than side exceeds it.
    return std::max(1, side / std::max({picture.Width, picture.Height, 1}));
}

}  // namespace Quintara::ContentBuild
