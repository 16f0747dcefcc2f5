#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A sprite (or, without one, a plain rectangle) tinted by its colour.
// - Simple: stretched over the rectangle (or fitted inside it with preserveAspect).
// - Sliced: the sprite's borders keep their size, the middle stretches.
// - Filled: only fillAmount of the rectangle shows, cut horizontally or vertically from fillOrigin.
// Its material may grey the picture and the colour (Material::Grayscale).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal fills: 0 left, 1 right. Vertical fills: 0 bottom, 1 top.
    enum class FillOrigin { Start = 0, End = 1 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool preserveAspect = false;
    // Null draws the picture as it is (the default material); Material::Grayscale() greys it.
    std::shared_ptr<const Material> material;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

    // Sizes the element to the sprite's native size.
    void SetNativeSize();

    void Draw(IRenderer& renderer, const GraphicDrawArgs& args) const override;
    std::uint64_t ComputeVisualKey() const override;
    // Nothing when its colour is clear: such an image only catches pointers.
    Rect DrawnRect(const Rect& rect) const override;
    // The whole rectangle of a plain fill or an opaque picture; a sliced picture's middle piece
    // when that part of it is opaque.
    std::optional<Rect> OpaqueRect(const Rect& rect, Vector2 scale) const override;

private:
    struct Borders {
        float left, right, bottom, top;  // canvas units
    };
    // A sliced picture's borders in canvas units, shrunk together when the rectangle is smaller.
    Borders SlicedBorders(const Rect& rect, Vector2 scale) const;
    void DrawPart(IRenderer& renderer, const Canvas& canvas, const Rect& spritePart, const Rect& canvasRect,
                  Color tint) const;
    // The sprite this image draws: its own, or the grey copy of it under a grayscale material,
    // made once per sprite and texture version.
    const Sprite* DrawnSprite() const;
    float fillAmount_ = 1.0f;
    mutable std::shared_ptr<Sprite> graySprite_;
    mutable std::shared_ptr<Sprite> grayOf_;
    mutable std::uint64_t grayVersion_ = 0;
};

}  // namespace Engine
