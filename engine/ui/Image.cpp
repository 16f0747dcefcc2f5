/*
 * Paints a rectangle with a plain colour or a sprite picture, and answers what a canvas may ask to
 * save work: whether the image looks different, where it may draw and what it covers with opaque
 * colour. Draw, DrawPart and OpaqueRect take their picture from DrawnSprite, which swaps in a
 * cached grey copy under a grayscale material. Draw and OpaqueRect share SlicedBorders, so both
 * agree on where the middle piece lies. Anything new that Draw reads must also be reflected in
 * ComputeVisualKey, DrawnRect and OpaqueRect, or their answers stop matching the picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void Image::SetNativeSize() {
    if (!sprite || gameObject() == nullptr) return;
    // The anchors are brought together first, so that sizeDelta is the size itself and not a
    // difference from a stretched span.
    RectTransform& t = gameObject()->rectTransform;
    t.anchorMax = t.anchorMin;
    t.sizeDelta = sprite->NativeSize();
}

std::uint64_t Image::ComputeVisualKey() const {
    // One packed record hashed at once: this runs for every image each frame.
    struct State {
        float color[4], tint[4];
        const void* sprite;
        std::uint64_t version;
        float fill;
        std::uint8_t type, method, origin, aspect, gray;
    } state;
    std::memset(&state, 0, sizeof state);  // no stray padding bytes in the key
    const Color t = Tint();
    const float colors[8] = {color.r, color.g, color.b, color.a, t.r, t.g, t.b, t.a};
    std::memcpy(state.color, colors, sizeof state.color);
    std::memcpy(state.tint, colors + 4, sizeof state.tint);
    state.sprite = sprite.get();
    // The pointer alone would miss new pixels written into the same texture; the version brings
    // them into the key.
    state.version = sprite ? sprite->GetTexture()->Version() : 0;
    state.fill = fillAmount_;
    state.type = static_cast<std::uint8_t>(type);
    state.method = static_cast<std::uint8_t>(fillMethod);
    state.origin = static_cast<std::uint8_t>(fillOrigin);
    state.aspect = preserveAspect ? 1 : 0;
    // Only the grayscale flag goes in, since it is all that drawing reads of the material:
    // swapping one grey material for another keeps the key.
    state.gray = material && material->grayscale ? 1 : 0;
    return VisualKey().Add(state).Value();
}

const Sprite* Image::DrawnSprite() const {
    if (!sprite || !material || !material->grayscale) return sprite.get();
    const std::uint64_t version = sprite->GetTexture()->Version();
    // The copy is remade when the sprite or its texture version differs. grayOf_ shares ownership
    // of the source sprite, so its address can't be reused by a new sprite and wrongly match the
    // cache.
    if (!graySprite_ || grayOf_ != sprite || grayVersion_ != version) {
        graySprite_ = Material::GrayscaleCopy(*sprite);
        grayOf_ = sprite;
        grayVersion_ = version;
    }
    return graySprite_.get();
}

// `part` is in the sprite's own pixels and `rect` in canvas units. Without a sprite `part` is
// ignored and the rectangle gets the flat tint.
void Image::DrawPart(IRenderer& renderer, const Canvas& canvas, const Rect& part, const Rect& rect, Color tint) const {
    if (rect.width <= 0 || rect.height <= 0) return;
    if (const Sprite* drawn = DrawnSprite()) {
        renderer.DrawTexture(*drawn->GetTexture(), drawn->SourceRect(part), canvas.CanvasToScreen(rect), tint);
    } else {
        renderer.FillRect(canvas.CanvasToScreen(rect), tint);
    }
}

Image::Borders Image::SlicedBorders(const Rect& rect, Vector2 scale) const {
    const SpriteBorder& b = sprite->border();
    // The larger of the two scales serves both directions, so the corners aren't distorted by an
    // uneven scale. The sprite must not be null here; both callers check it.
    const float unit = sprite->UnitsPerPixel() * std::max(std::abs(scale.x), std::abs(scale.y));
    float l = b.left * unit, r = b.right * unit, bo = b.bottom * unit, t = b.top * unit;
    // Borders that don't fit shrink by one factor and then just meet: 20 + 20 in a width of 30
    // gives k = 0.75 and 15 each, leaving no middle. The second test avoids a division by zero.
    if (l + r > rect.width && l + r > 0) {
        const float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > rect.height && bo + t > 0) {
        const float k = rect.height / (bo + t);
        bo *= k;
        t *= k;
    }
    return {l, r, bo, t};
}

Rect Image::DrawnRect(const Rect& rect) const {
    if (DrawColor(1.0f).a <= 0.0f) return {rect.x, rect.y, 0.0f, 0.0f};
    return rect;
}

std::optional<Rect> Image::OpaqueRect(const Rect& rect, Vector2 scale) const {
    // Passing 1 leaves out the canvas groups' alpha, which the caller accounts for.
    if (DrawColor(1.0f).a < 1.0f || rect.width <= 0 || rect.height <= 0) return std::nullopt;
    if (type == Type::Filled && fillAmount_ < 1.0f) return std::nullopt;
    const Sprite* drawn = DrawnSprite();
    if (drawn == nullptr) return rect;
    // Fitting inside the rectangle can leave bands at its sides uncovered, so nothing is promised.
    // Sliced images go on, because Draw ignores preserveAspect for them.
    if (preserveAspect && type != Type::Sliced) return std::nullopt;
    // Sizes come from the original sprite even when the grey copy is drawn, which relies on the
    // copy having the same rect and borders.
    const Vector2 native{sprite->rect().width, sprite->rect().height};
    const Texture& texture = *drawn->GetTexture();
    if (type != Type::Sliced) {
        const ScreenRect source = drawn->SourceRect({0, 0, native.x, native.y});
        if (!texture.IsOpaque(source.x, source.y, source.width, source.height)) return std::nullopt;
        return rect;
    }
    const SpriteBorder& b = sprite->border();
    const ScreenRect middle =
        drawn->SourceRect({b.left, b.bottom, native.x - b.left - b.right, native.y - b.bottom - b.top});
    if (!texture.IsOpaque(middle.x, middle.y, middle.width, middle.height)) return std::nullopt;
    const auto [l, r, bo, t] = SlicedBorders(rect, scale);
    return Rect{rect.x + l, rect.y + bo, rect.width - l - r, rect.height - bo - t};
}

void Image::Draw(IRenderer& renderer, const GraphicDrawArgs& args) const {
    const Color drawColor = DrawColor(args.alpha);
    const Color tint = material && material->grayscale ? Material::ToGrayscale(drawColor) : drawColor;
    if (tint.a <= 0.0f) return;
    Rect rect = args.rect;
    const Vector2 native = sprite ? Vector2{sprite->rect().width, sprite->rect().height} : Vector2{1, 1};
    const Rect whole{0, 0, native.x, native.y};

    if (type == Type::Sliced && sprite) {
        const SpriteBorder& b = sprite->border();
        const auto [l, r, bo, t] = SlicedBorders(rect, args.scale);
        // The pieces' edges on the screen, each rounded to a whole pixel once: neighbouring pieces
        // share their edge exactly, so no seam opens and none overlaps at any scale.
        const ScreenRect onScreen = args.canvas.CanvasToScreen(rect);
        const float s = args.canvas.ScaleFactor();
        // For a left edge at 10.4, a width of 100 and borders of 20 at scale 1, the edges 10.4,
        // 30.4, 90.4 and 110.4 round to 10, 30, 90 and 110.
        const float xs[4] = {std::round(onScreen.x), std::round(onScreen.x + l * s),
                             std::round(onScreen.x + onScreen.width - r * s), std::round(onScreen.x + onScreen.width)};
        // Screen y runs down: the bottom edge of the rectangle is the largest.
        const float ys[4] = {std::round(onScreen.y + onScreen.height),
                             std::round(onScreen.y + onScreen.height - bo * s), std::round(onScreen.y + t * s),
                             std::round(onScreen.y)};
        const float us[4] = {0, b.left, native.x - b.right, native.x};
        // Sprite rows are counted from the bottom, as ys is, so row 0 is the bottom strip in both
        // arrays.
        const float vs[4] = {0, b.bottom, native.y - b.top, native.y};
        const Sprite* drawn = DrawnSprite();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const ScreenRect piece{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
                // A border of zero, or a middle squeezed out by shrunken borders, leaves an empty
                // piece.
                if (piece.width <= 0 || piece.height <= 0) continue;
                renderer.DrawTexture(
                    *drawn->GetTexture(),
                    drawn->SourceRect({us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}), piece, tint);
            }
        return;
    }

    if (preserveAspect && sprite && native.x > 0 && native.y > 0) {
        // The smaller ratio makes the whole picture fit: 50x50 in 200x100 gives k = min(4, 2) = 2,
        // so a 100x100 picture with 50 free on the left and right.
        const float k = std::min(rect.width / native.x, rect.height / native.y);
        const Vector2 size = native * k;
        rect = {rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2, size.x, size.y};
    }

    // The cut is made after the aspect fit, so the amount is a share of the fitted picture.
    // Rectangle and sprite part are cut by the same fraction, which keeps the picture from
    // stretching as it fills.
    if (type == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        Rect part = whole;
        const bool fromEnd = fillOrigin == FillOrigin::End;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = rect.width * fillAmount_;
            part.width = native.x * fillAmount_;
            if (fromEnd) {
                // xMax must be read before the width is reduced below. With x = 0, width 200, a 50
                // pixel sprite and amount 0.25, the rectangle becomes 150 to 200 and the part 37.5
                // to 50.
                rect.x = rect.xMax() - w;
                part.x = native.x - part.width;
            }
            rect.width = w;
        } else {
            const float h = rect.height * fillAmount_;
            part.height = native.y * fillAmount_;
            if (fromEnd) {
                rect.y = rect.yMax() - h;
                part.y = native.y - part.height;
            }
            rect.height = h;
        }
        DrawPart(renderer, args.canvas, part, rect, tint);
        return;
    }
    DrawPart(renderer, args.canvas, whole, rect, tint);
}

}  // namespace Engine
