#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <system_error>
#include <utility>

namespace Engine {

std::filesystem::path Font::DefaultPath() { return "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf"; }

std::filesystem::path Font::BoldPath() { return "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"; }

std::filesystem::path Font::FallbackPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

Font Font::Open(const std::filesystem::path& file, int pixelSize) {
    if (pixelSize <= 0) {
        throw FontError("Font size must be positive (got " + std::to_string(pixelSize) + ") for " + file.string());
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw FontError("Font file not found: " + file.string());
    }
    if (TTF_WasInit() == 0) {
        throw FontError("Cannot open font " + file.string() + ": the font library is not initialised");
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) {
        throw FontError("Cannot open font " + file.string() + ": " + TTF_GetError());
    }
    return Font(font, pixelSize);
}

Font::Font(Font&& other) noexcept : font_(std::exchange(other.font_, nullptr)), pixelSize_(other.pixelSize_) {}

Font& Font::operator=(Font&& other) noexcept {
    if (this != &other) {
        if (font_ != nullptr) TTF_CloseFont(font_);
        font_ = std::exchange(other.font_, nullptr);
        pixelSize_ = other.pixelSize_;
    }
    return *this;
}

Font::~Font() {
    if (font_ != nullptr) TTF_CloseFont(font_);
}

}  // namespace Engine
