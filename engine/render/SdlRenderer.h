#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace Engine {

struct SdlRendererOptions {
    std::string title = "Quintara";
    int width = 540;  // portrait, proportioned like the 1080x1920 canvas
    int height = 960;
    // Off screen: SDL's offscreen video driver and the software renderer, no display needed.
    bool headless = false;
};

// SDL2's renderer in a resizable window or off screen, with text through SDL2_ttf.
class SdlRenderer : public IRenderer {
public:
    // Throws std::runtime_error when SDL cannot give a window or a renderer.
    explicit SdlRenderer(const SdlRendererOptions& options = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int Width() const override;
    int Height() const override;

    void BeginFrame(Color clearColor) override;
    void FillRect(const ScreenRect& rect, Color color) override;
    // A font file that cannot be opened is reported once on the console and its text is drawn in
    // Font::FallbackPath(); glyphs the font lacks are drawn from the fallback too.
    void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) override;
    // A texture is uploaded on its first draw and again after each Apply; one not drawn for a
    // frame is released.
    void DrawTexture(const Texture& texture, const ScreenRect& source, const ScreenRect& dest, Color tint) override;
    void SetClipRect(const std::optional<ScreenRect>& clip) override;
    // The pictures the draws would upload are decoded and filtered on worker threads together.
    void PrepareTextures(const std::function<void(IRenderer&)>& drawAll) override;
    void EndFrame() override;
    // On the software path the frame is drawn into the window's own surface, in its pixel
    // format, and stays there: a partial frame shows only its regions (SDL_UpdateWindowSurfaceRects).
    bool RetainsFrame() const override { return software_; }
    void BeginPartialFrame(Color clearColor, const std::vector<ScreenRect>& regions) override;
    void EndPartialFrame(const std::vector<ScreenRect>& regions) override;
    void ClearRegion(const ScreenRect& region, Color color) override;

    // On the software path a piece of a picture drawn at another size is drawn from a copy made
    // at that size; all copies together hold at most this many pixels (4 bytes each), the least
    // recently drawn making room, but none drawn in the current frame.
    static constexpr long kScaledPixels = 384L * 1024;
    struct ScaledCopies {
        int count = 0;
        long pixels = 0;
    };
    ScaledCopies HeldScaledCopies() const;

    float MeasureText(std::string_view utf8, const std::filesystem::path& font, int pixelSize) override;
    float LineHeight(const std::filesystem::path& font, int pixelSize) override;

    // The frame drawn since BeginFrame.
    PixelBuffer ReadPixels() override;
    void RequestScreenshot(const std::filesystem::path& file) override;
    bool ScreenshotWritten() const override { return screenshotWritten_; }
    bool ScreenshotPending() const override { return pendingScreenshot_.has_value(); }

    // The faces a text is drawn with: the requested font (or the fallback in its place), then the
    // fallback when the text has glyphs it lacks. Empty when not even the fallback opens.
    struct FaceChain {
        const Font* faces[2] = {nullptr, nullptr};
        int count = 0;
    };

    SDL_Window* Window() const { return window_; }
    // The backend's name, e.g. "software".
    std::string BackendName() const;

private:
    struct TextKey {
        std::string font;
        int size;
        std::string text;
        int wrapWidth;
        int lineAlign;
        auto operator<=>(const TextKey&) const = default;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        unsigned lastFrame = 0;
    };

    // A piece of a texture copied at the size it is drawn at, so that its draws are unscaled:
    // cheaper, and the same pixels however a draw is clipped (a clipped scaled draw samples
    // differently, and may leave its edge column out).
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, sourceWidth = 0, sourceHeight = 0;  // the piece, in the texture's copy
        int width = 0;
        int height = 0;
        unsigned lastFrame = 0;
    };
    // A piece drawn at another size, checked for being one colour (the stretched middle of a
    // panel), or one colour along each row (a top or bottom border) or along each column (a side
    // border): stretched along them it is the same, drawn as a fill or from a copy of a tile.
    struct PieceShape {
        enum Kind { Mixed, Flat, Rows, Columns };
        int x = 0, y = 0, width = 0, height = 0;  // the piece, in the texture's copy
        Kind kind = Mixed;
        std::uint32_t argb = 0;  // a flat piece's colour
    };
    struct TextureEntry {
        std::vector<ScaledCopy> scaled;  // software path only
        std::vector<PieceShape> pieces;  // software path only
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        unsigned lastFrame = 0;
        int halvings = 0;  // the copy's, TextureLevels
        int width = 0;
        int height = 0;
    };

    // The level (TextureLevels halvings) a draw of `source` into `dest` uses.
    static int LevelFor(const Texture& texture, const ScreenRect& source, const ScreenRect& dest);
    // What uploading a texture's pixels at a level takes, made on any thread from the pixels: the
    // copy's pixels and the texture's opacity grid.
    struct Upload {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::vector<bool> opacity;
    };
    static Upload PrepareUpload(const Texture& texture, int halvings, const std::uint32_t* argb);
    // Uploads it into the texture's copy at its level and notes the opacity (main thread).
    static void FinishUpload(TextureEntry& entry, const Texture& texture, Upload&& upload);
    static std::uint64_t EntryKey(const Texture& texture, int halvings);
    // The texture's copy at that level, made (empty) when there is none; null when SDL fails.
    TextureEntry* EntryFor(const Texture& texture, int halvings);

    const Font* GetFont(const std::filesystem::path& file, int pixelSize);
    // The fallback joins only when `utf8` has a code point the font lacks.
    FaceChain GetFaces(const std::filesystem::path& file, int pixelSize, std::string_view utf8);
    float MeasureRuns(std::string_view utf8, const FaceChain& chain);
    const TextEntry* GetText(const TextKey& key, const FaceChain& chain);
    // Text that needs more than one face, drawn white run by run on their common baseline.
    SDL_Surface* RenderMixed(const std::string& text, const FaceChain& chain, int wrapWidth, int lineAlign);
    // After a whole frame: what it did not draw is gone from the screen. After a partial one:
    // only what exceeds the caches' bounds, least recently drawn first (what a partial frame
    // does not draw may still show, but its pixels are already on the screen).
    void DropUnusedText(bool wholeFrame);
    void SetBlend(bool blend);
    SDL_Texture* Scaled(TextureEntry& entry, const SDL_Rect& source, int width, int height, bool smooth);
    // What `source` in the entry's copy is made of (software path), read once.
    const PieceShape& ShapeOf(TextureEntry& entry, const SDL_Rect& source);
    // Frees the least recently drawn scaled copies until `room` more pixels fit in their bound.
    void DropScaledCopies(long room);
    void WriteScreenshotIfAsked();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // One face per file, set to the size of each use: a face per size would hold its own glyph
    // and shaping caches.
    std::map<std::string, Font> fonts_;
    std::set<std::string> failedFonts_;
    std::map<TextKey, TextEntry> texts_;
    std::map<std::uint64_t, TextureEntry> textures_;
    unsigned frame_ = 0;
    unsigned wholeFrame_ = 0;  // the frame_ of the last whole frame
    bool software_ = false;
    int drawBlend_ = -1;  // the draw colour's blend mode as last set: 0 none, 1 blend
    std::optional<std::filesystem::path> pendingScreenshot_;
    bool screenshotWritten_ = false;
};

}  // namespace Engine
