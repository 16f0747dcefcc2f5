#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Texture.h"

namespace Engine {

// Borders of a sliced sprite, in texture pixels.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool operator==(const SpriteBorder&) const = default;
};

// A part of a texture to draw: its rectangle in texture pixels (origin bottom left), the borders
// that stay unscaled when it is sliced, and how many pixels make one layout unit per 100
// (at the default of 100 one pixel is one canvas unit).
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border = {},
                                          float pixelsPerUnit = 100.0f);
    // The whole picture of a PNG file; null (with the reason in error) when it cannot be read.
    static std::shared_ptr<Sprite> LoadPng(const std::filesystem::path& file, std::string* error = nullptr);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const SpriteBorder& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Canvas units per texture pixel.
    float UnitsPerPixel() const { return 100.0f / pixelsPerUnit_; }
    // The sprite's size in canvas units.
    Vector2 NativeSize() const { return Vector2{rect_.width, rect_.height} * UnitsPerPixel(); }
    // A rectangle of the sprite (in its own pixels from its bottom-left corner) as the renderer's
    // source: texture pixels, origin top left.
    ScreenRect SourceRect(const Rect& part) const;

    std::string name;

private:
    Sprite() = default;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    SpriteBorder border_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace Engine
