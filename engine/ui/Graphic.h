#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"

namespace Engine {

class Canvas;

// Where and how a graphic is drawn this frame: its rectangle and scale in canvas units and the
// opacity of the canvas groups above it.
struct GraphicDrawArgs {
    const Canvas& canvas;
    Rect rect;
    Vector2 scale;
    float alpha;
};

// Folds values into a 64-bit key that changes when what a graphic shows changes.
class VisualKey {
public:
    VisualKey& Add(const void* data, std::size_t size) {
        // Eight bytes at a time: keys are taken for every element each frame.
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        if (size > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, size);
            Mix(word ^ (static_cast<std::uint64_t>(size) << 56));
        }
        return *this;
    }
    template <class T>
    VisualKey& Add(const T& v) {
        return Add(&v, sizeof v);
    }
    VisualKey& Add(std::string_view s) {
        Add(s.size());
        return Add(s.data(), s.size());
    }
    VisualKey& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    std::uint64_t Value() const { return value_; }

private:
    void Mix(std::uint64_t word) {
        value_ = (value_ ^ word) * 0x9E3779B97F4A7C15ull;
        value_ ^= value_ >> 29;
    }
    std::uint64_t value_ = 1469598103934665603ull;
};

// Something a canvas draws over its element's rectangle. With raycastTarget on, it also catches
// pointers (even when fully transparent), and the events go to its object and the object's parents.
// The drawn colour is color times the tint that selectables animate, times the canvas groups' alpha.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }
    Color DrawColor(float alpha) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
    }

    // Called by the layout pass every frame with the graphic's rectangle (canvas units), its
    // scale and the canvas's screen pixels per unit, before drawing.
    virtual void OnLayout(const Rect& /*rect*/, Vector2 /*scale*/, float /*pixelsPerUnit*/) {}
    virtual void Draw(IRenderer& renderer, const GraphicDrawArgs& args) const = 0;
    // Where Draw may put pixels (canvas units): the element's rectangle unless it draws beyond it.
    virtual Rect DrawnRect(const Rect& rect) const { return rect; }
    // A rectangle (canvas units) that Draw covers wholly with opaque colour before the canvas
    // groups' alpha, so that what lies under it need not be drawn; none when it knows of none.
    virtual std::optional<Rect> OpaqueRect(const Rect& /*rect*/, Vector2 /*scale*/) const { return std::nullopt; }
    // Changes whenever the graphic would draw differently in the same rectangle.
    virtual std::uint64_t ComputeVisualKey() const { return VisualKey().Add(color).Add(tint_).Value(); }

private:
    Color tint_ = Color::white();
};

}  // namespace Engine
