#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/IRenderer.h"

struct ImGuiContext;
struct ImGuiIO;

namespace Engine {
class SdlRenderer;
class UiSystem;
}  // namespace Engine

namespace KVKit {

// Draws the developer panels with Dear ImGui over the SDL renderer's frame, on top of everything
// the game drew. It stands between the UI system and the real renderer: every call is passed on,
// and EndFrame first draws the registered panels, so the panels land on the finished game canvas
// just before the frame (or its screenshot) is taken.
class DebugOverlay : public Engine::IRenderer {
public:
    using Panel = std::function<void()>;

    explicit DebugOverlay(Engine::SdlRenderer& inner);
    ~DebugOverlay() override;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // Panels draw ImGui widgets when an overlay renders a frame; they are kept whether or not an
    // overlay exists. Main thread only.
    static int AddPanel(Panel panel);
    static void RemovePanel(int token);
    static std::size_t PanelCount();

    // Keeps the pointers that the panels take from the UI's input: a press over a panel window, or
    // any press while the panels want the mouse, with the rest of its stroke. Ends with the overlay.
    void Attach(Engine::UiSystem& ui);

    // The panels are immediate-mode: while any exist, every frame of the frame loop is drawn, even
    // when the game's canvases did not change.
    bool WantsEveryFrame() const override;

    // Runs each frame after the platform backend filled the input, to replace it (tests drive the
    // pointer this way: the backend reads the real mouse only).
    std::function<void(ImGuiIO&)> inputOverride;

    int Width() const override;
    int Height() const override;
    void BeginFrame(Engine::Color clearColor) override;
    void FillRect(const Engine::ScreenRect& rect, Engine::Color color) override;
    void DrawText(std::string_view utf8, const Engine::ScreenRect& box, const Engine::TextStyle& style) override;
    void DrawTexture(const Engine::Texture& texture, const Engine::ScreenRect& source, const Engine::ScreenRect& dest,
                     Engine::Color tint) override;
    void SetClipRect(const std::optional<Engine::ScreenRect>& clip) override;
    float MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) override;
    float LineHeight(const std::filesystem::path& font, int pixelSize) override;
    void EndFrame() override;
    Engine::PixelBuffer ReadPixels() override;
    void RequestScreenshot(const std::filesystem::path& file) override;
    bool ScreenshotWritten() const override;
    bool ScreenshotPending() const override;

private:
    void DrawPanels();

    // What the last drawn frame of the panels covered, for the UI's input in the next frames. The
    // UI's capture hook holds it weakly: once the overlay is gone the hook takes nothing.
    struct Capture {
        bool wantsMouse = false;
        std::vector<std::array<float, 4>> windows;  // x0, y0, x1, y1 in renderer pixels
        bool Takes(std::int64_t pointerId, float x, float y) const;
    };

    struct Entry {
        int token;
        Panel panel;
    };
    static inline std::vector<Entry> panels_;
    static inline int nextToken_ = 1;

    Engine::SdlRenderer& inner_;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<Capture> capture_ = std::make_shared<Capture>();
};

}  // namespace KVKit
