#pragma once
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"

namespace Engine {

// A renderer without pixels: it remembers the draw calls of the current frame, for tests and benchmarks.
class NullRenderer : public IRenderer {
public:
    struct Command {
        enum class Kind { Rect, Text };
        Kind kind = Kind::Rect;
        ScreenRect rect;
        Color color;
        std::string text;  // Text only
        TextStyle style;   // Text only
    };

    explicit NullRenderer(int width = 1080, int height = 1920) : width_(width), height_(height) {}

    void SetSize(int width, int height) { width_ = width; height_ = height; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void BeginFrame(Color clearColor) override;
    void FillRect(const ScreenRect& rect, Color color) override;
    void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) override;
    void EndFrame() override { ++framesShown_; }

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
    std::vector<Command> commands_;
    int framesShown_ = 0;
};

}  // namespace Engine
