#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Texture;
}

namespace Engine {

// A rectangle in window pixels: origin at the top left, y grows downwards.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where a text block sits inside its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    std::filesystem::path fontPath;
    int pixelSize = 32;  // font size in window pixels
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // wrap lines at the box width
};

// 8-bit channels of a colour, clamped and rounded.
constexpr std::uint8_t ColorByte(float channel) {
    return static_cast<std::uint8_t>((channel < 0.0f ? 0.0f : channel > 1.0f ? 1.0f : channel) * 255.0f + 0.5f);
}
constexpr Color ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// A frame read back from the renderer, 0xAARRGGBB per pixel, rows top to bottom.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// What the UI draws through. One frame is BeginFrame, draw calls, EndFrame.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    // The drawable size in pixels; it follows the window when it is resized.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void BeginFrame(Color clearColor) = 0;
    virtual void FillRect(const ScreenRect& rect, Color color) = 0;
    virtual void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) = 0;
    // Draws the `source` part of the texture (its pixels, origin top left) into `dest`, tinted.
    virtual void DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest, Color tint) = 0;
    // Later draws show only inside the rectangle; nothing lifts the clip.
    virtual void SetClipRect(const std::optional<ScreenRect>& clip) = 0;

    // Width in pixels of one line of text, and the distance between two lines.
    virtual float MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) = 0;
    virtual float LineHeight(const std::filesystem::path& font, int pixelSize) = 0;
    // Shows the frame; a pending screenshot is written first.
    virtual void EndFrame() = 0;

    // The frame drawn since BeginFrame (read it before EndFrame); empty when the renderer keeps no pixels.
    virtual PixelBuffer ReadPixels() = 0;
    // Asks the next EndFrame to write its frame as a PNG file.
    virtual void RequestScreenshot(const std::filesystem::path& file) = 0;
    // Whether the last requested screenshot was written; false while none was or when it failed.
    virtual bool ScreenshotWritten() const = 0;
    // Whether a screenshot waits for the next EndFrame.
    virtual bool ScreenshotPending() const { return false; }
    // Whether the pixels of one frame stay for the next, so that a frame may draw only the parts
    // that changed (BeginPartialFrame .. EndPartialFrame) over the last one.
    virtual bool RetainsFrame() const { return false; }
    // A frame that draws only inside `regions` (window pixels) over the last frame; the caller
    // clears each (ClearRegion) before it draws there and keeps its draws inside them. Without a
    // kept frame it is a whole one.
    virtual void BeginPartialFrame(Color clearColor, const std::vector<ScreenRect>& /*regions*/) {
        BeginFrame(clearColor);
    }
    // Sets the pixels of the rectangle to the colour, whatever the clip.
    virtual void ClearRegion(const ScreenRect& /*region*/, Color /*color*/) {}
    // Shows the regions drawn (a pending screenshot is of the whole frame).
    virtual void EndPartialFrame(const std::vector<ScreenRect>& /*regions*/) { EndFrame(); }

    // Before a frame that may draw many pictures for the first time (a new screen): `drawAll`
    // makes the frame's draws into the renderer it is given, so that a renderer may prepare the
    // pictures they need all at once. Nothing by default.
    virtual void PrepareTextures(const std::function<void(IRenderer&)>& /*drawAll*/) {}
    // Whether the renderer draws something of its own each frame (an overlay), so that frames in
    // which the UI did not change must still be drawn.
    virtual bool WantsEveryFrame() const { return false; }
};

}  // namespace Engine
