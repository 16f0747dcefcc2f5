#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/IRenderer.h"

namespace Engine {

// A rectangle of whole window pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool Overlaps(const PixelRect& o) const { return !Intersect(o).Empty(); }
    bool Contains(const PixelRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelRect Union(const PixelRect& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    ScreenRect ToScreen() const {
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0)};
    }
    // Every pixel the rectangle touches, and a pixel more on each side (a draw rounds its edges).
    static PixelRect Around(const ScreenRect& r);
    // The pixels a draw of the rectangle surely covers: all of them between whole edges, a pixel
    // less beside an edge that falls between pixels.
    static PixelRect Inside(const ScreenRect& r);
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// `from` less `cut`, as up to four rectangles appended to `out`.
void SubtractRect(const PixelRect& from, const PixelRect& cut, std::vector<PixelRect>& out);

// One drawn graphic as the damage of a frame sees it.
struct DamageItem {
    const void* id = nullptr;  // the graphic: once per frame's list
    std::uint64_t state = 0;   // changes with anything that changes what it draws
    PixelRect bounds;          // every pixel it may draw
    PixelRect opaque;          // pixels it covers with opaque colour (empty when none)
};

// The pixels where two frames may differ, from the graphics drawn in each, in drawing order.
// A pixel under an unchanged opaque graphic that stays on top of every change there is left out.
class ScreenDamage {
public:
    // Occluders smaller than this (pixels) are not worth cutting the regions with.
    static constexpr long long kMinOccluderArea = 4096;
    // Regions beyond this are merged: each costs a pass over the graphics.
    static constexpr std::size_t kMaxRegions = 12;

    // Null when the graphics both frames draw changed their order (the whole screen is drawn);
    // empty when nothing changed.
    const std::vector<PixelRect>* Compute(const std::vector<DamageItem>& before, const std::vector<DamageItem>& after,
                                          const PixelRect& screen);
    // How many graphics of the last computed frame the frame before did not draw.
    std::size_t Appeared() const { return appeared_; }

    // Whether the graphic at `index` of `items` shows nothing inside `region`: an opaque one drawn
    // later covers all of what it may draw there.
    static bool Hidden(const std::vector<DamageItem>& items, const std::vector<std::size_t>& occluders,
                       std::size_t index, const PixelRect& region);
    // The indices of the graphics large and opaque enough to hide others, in drawing order.
    static void Occluders(const std::vector<DamageItem>& items, std::vector<std::size_t>& out);

private:
    struct Change {
        PixelRect rect;
        std::size_t above;  // occluders from this index of `after` on lie above it
    };
    std::vector<std::size_t> matchedBefore_;  // per item of `after`: its index in `before`, or npos
    std::vector<std::size_t> afterOf_;        // per item of `before`: its index in `after`, or npos
    std::vector<std::size_t> occluders_;      // unchanged opaque items of `after`
    std::vector<Change> changes_;
    std::vector<PixelRect> regions_, pieces_, cut_;
    std::size_t appeared_ = 0;
};

// A renderer that keeps every draw inside one region of another: the clips asked for are cut
// with it.
class RegionRenderer : public IRenderer {
public:
    RegionRenderer(IRenderer& inner, const PixelRect& region) : inner_(inner), region_(region.ToScreen()) {
        inner_.SetClipRect(region_);
    }
    int Width() const override { return inner_.Width(); }
    int Height() const override { return inner_.Height(); }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void FillRect(const ScreenRect& rect, Color color) override { inner_.FillRect(rect, color); }
    void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) override {
        inner_.DrawText(utf8, box, style);
    }
    void DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest, Color tint) override {
        inner_.DrawTexture(texture, source, dest, tint);
    }
    void SetClipRect(const std::optional<ScreenRect>& clip) override;
    float MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) override {
        return inner_.MeasureText(utf8, font, pixelSize);
    }
    float LineHeight(const std::filesystem::path& font, int pixelSize) override {
        return inner_.LineHeight(font, pixelSize);
    }
    PixelBuffer ReadPixels() override { return inner_.ReadPixels(); }
    void RequestScreenshot(const std::filesystem::path& file) override { inner_.RequestScreenshot(file); }
    bool ScreenshotWritten() const override { return inner_.ScreenshotWritten(); }

private:
    IRenderer& inner_;
    ScreenRect region_;
};

}  // namespace Engine
