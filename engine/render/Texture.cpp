#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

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

std::shared_ptr<Texture> Texture::DecodePng(std::string_view pngBytes, const std::string& name, std::string* error) {
    auto fail = [&](std::string message) -> std::shared_ptr<Texture> {
        if (error != nullptr) *error = std::move(message);
        return nullptr;
    };
    // Only PNG: bytes from a bundle are never handed to the other decoders.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (pngBytes.size() < sizeof kSignature || std::memcmp(pngBytes.data(), kSignature, sizeof kSignature) != 0)
        return fail("Cannot read picture " + name + ": not a PNG picture");
    if (pngBytes.size() > static_cast<std::size_t>(INT32_MAX)) return fail("Picture " + name + " is too large");
    const auto* data = reinterpret_cast<const unsigned char*>(pngBytes.data());
    const int length = static_cast<int>(pngBytes.size());
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0)
        return fail("Cannot read picture " + name + ": " + stbi_failure_reason());
    // Pictures come from bundles too; one this large is refused before it is decoded.
    if (w > kMaxLoadSize || h > kMaxLoadSize)
        return fail("Picture " + name + " is too large (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    unsigned char* rgba = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (rgba == nullptr) return fail("Cannot read picture " + name + ": " + stbi_failure_reason());
    auto texture = std::make_shared<Texture>(w, h);
    const std::size_t count = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgba + i * 4;
        texture->applied_[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                               static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::is_regular_file(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        if (error != nullptr) *error = "Picture not found: " + file.string();
        return nullptr;
    }
    if (size > static_cast<std::uintmax_t>(INT32_MAX)) {
        if (error != nullptr) *error = "Picture " + file.string() + " is too large";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        if (error != nullptr) *error = "Cannot read picture " + file.string();
        return nullptr;
    }
    return DecodePng(bytes, file.string(), error);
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
