#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"

namespace Engine {

// A renderer without pixels: it remembers the draw calls of the current frame, for tests and benchmarks.
// Text is measured with fixed metrics: every code point is half the pixel size wide and a line is
// 1.25 times the pixel size high.
class NullRenderer : public IRenderer {
public:
    struct Command {
        enum class Kind { Rect, Text, Texture };
        Kind kind = Kind::Rect;
        ScreenRect rect;
        Color color;
        std::string text;             // Text only
        TextStyle style;              // Text only
        std::uint64_t textureId = 0;  // Texture only
        ScreenRect source;            // Texture only
        std::optional<ScreenRect> clip;
    };

    explicit NullRenderer(int width = 1080, int height = 1920) : width_(width), height_(height) {}

    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void BeginFrame(Color clearColor) override;
    void FillRect(const ScreenRect& rect, Color color) override;
    void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) override;
    void DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest, Color tint) override;
    void SetClipRect(const std::optional<ScreenRect>& clip) override { clip_ = clip; }
    void EndFrame() override { ++framesShown_; }

    float MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) override;
    float LineHeight(const std::filesystem::path& font, int pixelSize) override;
    // The same metrics without a renderer.
    static float FixedTextWidth(std::string_view utf8, int pixelSize);
    static float FixedLineHeight(int pixelSize) { return pixelSize * 1.25f; }

    PixelBuffer ReadPixels() override { return {}; }
    void RequestScreenshot(const std::filesystem::path&) override {}
    bool ScreenshotWritten() const override { return false; }

    // Draw calls since the last BeginFrame, in order.
    const std::vector<Command>& Commands() const { return commands_; }
    Color LastClearColor() const { return clearColor_; }
    int FramesShown() const { return framesShown_; }

private:
    int width_;
    int height_;
    Color clearColor_;
    std::optional<ScreenRect> clip_;
    std::vector<Command> commands_;
    int framesShown_ = 0;
};

}  // namespace Engine
