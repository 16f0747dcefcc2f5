/*
 * Provides the grey look in two forms: a shared material carrying the flag, and a real copy of a
 * sprite whose pixels have been put through ToGrayscale.
 */
#include "engine/ui/Material.h"

#include <cmath>

#include "engine/ui/Sprite.h"

namespace Engine {

std::shared_ptr<const Material> Material::Grayscale() {
    // Built on the first call and kept for the program's life; each caller gets the same object,
    // const because a change would show everywhere.
    static const auto material = [] {
        auto m = std::make_shared<Material>();
        m->grayscale = true;
        return std::shared_ptr<const Material>(std::move(m));
    }();
    return material;
}

Color Material::ToGrayscale(Color color) {
    // The weights add up to 1, so greys and white keep their brightness, while pure red becomes
    // 0.299.
    const float y = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    return {y, y, y, color.a};
}

std::shared_ptr<Sprite> Material::GrayscaleCopy(const Sprite& sprite) {
    const Rect& r = sprite.rect();
    // Rounds outwards to whole pixels: x 10.5 and width 4 copy columns 10 to 14, five in all, and
    // the new sprite's rectangle then starts at 0.5. The floor of 1 keeps an empty rectangle from
    // asking for an empty texture.
    const int x0 = static_cast<int>(std::floor(r.x));
    const int y0 = static_cast<int>(std::floor(r.y));
    const int width = std::max(1, static_cast<int>(std::ceil(r.x + r.width)) - x0);
    const int height = std::max(1, static_cast<int>(std::ceil(r.y + r.height)) - y0);
    // Only the sprite's own part of its texture: a sprite of an atlas does not copy the atlas.
    auto texture = std::make_shared<Texture>(width, height);
    texture->filterMode = sprite.GetTexture()->filterMode;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel(x, y, ToGrayscale(sprite.GetTexture()->GetPixel(x0 + x, y0 + y)));
    texture->Apply();
    auto copy =
        Sprite::Create(texture, {r.x - x0, r.y - y0, r.width, r.height}, sprite.border(), sprite.pixelsPerUnit());
    copy->name = sprite.name;
    return copy;
}

}  // namespace Engine
