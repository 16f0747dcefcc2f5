#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

#include "engine/render/IRenderer.h"

namespace Engine {

namespace {

std::atomic<std::uint64_t> g_nextId{1};

std::uint32_t Pack(Color c) {
    return static_cast<std::uint32_t>(ColorByte(c.a)) << 24 | static_cast<std::uint32_t>(ColorByte(c.r)) << 16 |
           static_cast<std::uint32_t>(ColorByte(c.g)) << 8 | ColorByte(c.b);
}

Color Unpack(std::uint32_t p) {
    return ColorFromBytes(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                          static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24));
}

}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      applied_(static_cast<std::size_t>(width_) * height_, Pack(fill)),
      id_(g_nextId++) {}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* loaded, const std::string& what, std::string* error) {
    auto fail = [&](std::string message) -> std::shared_ptr<Texture> {
        if (error != nullptr) *error = std::move(message);
        return nullptr;
    };
    if (loaded == nullptr) return fail("Cannot read picture " + what + ": " + IMG_GetError());
    // Pictures come from bundles too; one this large is refused rather than held in memory.
    if (loaded->w > kMaxLoadSize || loaded->h > kMaxLoadSize) {
        const std::string size = std::to_string(loaded->w) + "x" + std::to_string(loaded->h);
        SDL_FreeSurface(loaded);
        return fail("Picture " + what + " is too large (" + size + ")");
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return fail("Cannot convert picture " + what + ": " + SDL_GetError());
    auto texture = std::make_shared<Texture>(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
        std::copy(src, src + argb->w, texture->applied_.begin() + static_cast<std::ptrdiff_t>(row) * argb->w);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error != nullptr) *error = "Picture not found: " + file.string();
        return nullptr;
    }
    return FromSurface(IMG_Load(file.c_str()), file.string(), error);
}

std::shared_ptr<Texture> Texture::DecodePng(std::string_view pngBytes, const std::string& name, std::string* error) {
    SDL_RWops* stream = SDL_RWFromConstMem(pngBytes.data(), static_cast<int>(pngBytes.size()));
    if (stream == nullptr) {
        if (error != nullptr) *error = "Cannot read picture " + name + ": " + SDL_GetError();
        return nullptr;
    }
    // Only PNG: bytes from a bundle are never handed to the other decoders.
    return FromSurface(IMG_LoadTyped_RW(stream, 1, "PNG"), name, error);
}

std::size_t Texture::Index(int x, int y) const {
    // Stored top row first; y counts from the bottom.
    return static_cast<std::size_t>(height_ - 1 - y) * width_ + x;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (pixels_.empty()) pixels_ = applied_;
    pixels_[Index(x, y)] = Pack(color);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return Unpack((pixels_.empty() ? applied_ : pixels_)[Index(x, y)]);
}

void Texture::Fill(Color color) { pixels_.assign(applied_.size(), Pack(color)); }

void Texture::Apply() {
    // The edits become the applied pixels; the next edit starts from a copy of them.
    if (!pixels_.empty()) {
        applied_.swap(pixels_);
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
    ++version_;
}

}  // namespace Engine
