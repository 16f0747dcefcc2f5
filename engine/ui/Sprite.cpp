/*
 * Pairs a texture with a part of it, measured in pixels from the bottom left, and converts areas
 * of that part to the renderer's top-down rectangles.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    // The rectangle is kept inside the texture.
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    rect.x = std::clamp(rect.x, 0.0f, w);
    rect.y = std::clamp(rect.y, 0.0f, h);
    // Limited by the room right of x: in a texture 64 wide, x 50 with width 30 keeps 14.
    rect.width = std::clamp(rect.width, 0.0f, w - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, h - rect.y);
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->border_ = border;
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::filesystem::path& file, std::string* error) {
    auto texture = Texture::LoadPng(file, error);
    if (!texture) return nullptr;
    // Measured first, because the texture pointer is moved away in the next step.
    const Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    auto sprite = Create(std::move(texture), whole);
    sprite->name = file.stem().string();
    return sprite;
}

ScreenRect Sprite::SourceRect(const Rect& part) const {
    const float textureHeight = static_cast<float>(texture_->Height());
    const float x = rect_.x + part.x;
    const float yBottom = rect_.y + part.y;
    // Flips y: with texture height 100, rect_.y 10 and a part at y 5, 20 high, the top is 100 - 35
    // = 65.
    return {x, textureHeight - (yBottom + part.height), part.width, part.height};
}

}  // namespace Engine
