#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace Engine {
namespace {

// 67108864 bytes, which also keeps the size within the int that Open() passes to SDL.
constexpr std::uintmax_t kMaxFontFileSize = 64u << 20;

// The bytes of a font file, shared by the faces open on it; read again once none is left.
std::shared_ptr<const std::string> FileBytes(const std::filesystem::path& file, std::string& problem) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const std::string>> files;
    // Held during the read as well, so two threads opening the same file do not both load it.
    std::lock_guard lock(mutex);
    // The map holds weak pointers and keeps no file in memory by itself; an expired entry falls
    // through to a new read, which replaces it.
    if (auto it = files.find(file.string()); it != files.end())
        if (auto shared = it->second.lock()) return shared;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFontFileSize) {
        problem = ec ? ec.message() : "not a font file of a usable size";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes->data(), static_cast<std::streamsize>(size))) {
        problem = "cannot read the file";
        return nullptr;
    }
    files[file.string()] = bytes;
    return bytes;
}

}  // namespace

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
    std::string problem;
    auto bytes = FileBytes(file, problem);
    if (!bytes) throw FontError("Cannot open font " + file.string() + ": " + problem);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = stream == nullptr ? nullptr : TTF_OpenFontRW(stream, 1, pixelSize);
    if (font == nullptr) {
        throw FontError("Cannot open font " + file.string() + ": " + TTF_GetError());
    }
    // Outlines as drawn, smoothed, without the font's hinting programs: they run for every glyph
    // at every size (and again at each size change of the face), the greater part of the text's
    // cost, for a snapping to whole pixels the game's sizes of smoothed text do not need.
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    return Font(font, pixelSize, std::move(bytes));
}

bool Font::SetPixelSize(int pixelSize) {
    // Returning early for the current size spares the face's glyph cache.
    if (pixelSize == pixelSize_) return true;
    if (pixelSize <= 0 || font_ == nullptr || TTF_SetFontSize(font_, pixelSize) != 0) return false;
    pixelSize_ = pixelSize;
    return true;
}

Font::Font(Font&& other) noexcept
    : font_(std::exchange(other.font_, nullptr)), pixelSize_(other.pixelSize_), bytes_(std::move(other.bytes_)) {}

Font& Font::operator=(Font&& other) noexcept {
    if (this != &other) {
        // The old face is closed before bytes_ is replaced, because it still refers to the old
        // bytes.
        if (font_ != nullptr) TTF_CloseFont(font_);
        font_ = std::exchange(other.font_, nullptr);
        pixelSize_ = other.pixelSize_;
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

// The body runs before the members are destroyed, so the bytes are still there while the face
// closes.
Font::~Font() {
    if (font_ != nullptr) TTF_CloseFont(font_);
}

}  // namespace Engine
