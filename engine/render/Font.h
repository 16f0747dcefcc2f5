#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

struct _TTF_Font;

namespace Engine {

// Raised when a font file cannot be opened; the message names the file and the reason.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One TrueType face at one pixel size at a time (SDL2_ttf). SDL_ttf must be initialised while
// fonts live; SdlRenderer does that, with one face per file that it sets to each size it draws.
// The faces of one file share its bytes, read once into memory while any of them lives, so that
// another face reads nothing from the disk.
class Font {
public:
    // The game's text face: Quicksand Medium, a rounded sans (Debian's fonts-quicksand).
    static std::filesystem::path DefaultPath();
    // Its bold weight, for titles, buttons and numbers.
    static std::filesystem::path BoldPath();
    // DejaVu Sans: drawn in place of a font file that cannot be opened, and for the glyphs
    // (symbols such as ✓ and ✕) that the requested face lacks.
    static std::filesystem::path FallbackPath();

    // Throws FontError when the file is missing or is not a font.
    static Font Open(const std::filesystem::path& file, int pixelSize);

    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    _TTF_Font* Handle() const { return font_; }
    int PixelSize() const { return pixelSize_; }
    // Sizes the face anew (its glyph cache starts again); false, keeping the size, when the face
    // cannot take it.
    bool SetPixelSize(int pixelSize);

private:
    Font(_TTF_Font* font, int pixelSize, std::shared_ptr<const std::string> bytes)
        : font_(font), pixelSize_(pixelSize), bytes_(std::move(bytes)) {}
    _TTF_Font* font_ = nullptr;
    int pixelSize_ = 0;
    std::shared_ptr<const std::string> bytes_;  // what font_ reads its glyphs from
};

}  // namespace Engine
