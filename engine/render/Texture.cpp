#include "engine/render/Texture.h"

// The PNG decoder is compiled here, for PNG only and private to this file: the game does not load
// the whole stb library for it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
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

using Decoded = std::unique_ptr<unsigned char, void (*)(void*)>;

// Decodes PNG bytes already checked by DecodePng into 0xAARRGGBB rows, top to bottom, in the
// decoder's own buffer; null when the data is damaged or is not of the expected size.
Decoded DecodeArgb(std::string_view pngBytes, int width, int height) {
    const auto* data = reinterpret_cast<const unsigned char*>(pngBytes.data());
    int w = 0, h = 0, channels = 0;
    Decoded rgba(stbi_load_from_memory(data, static_cast<int>(pngBytes.size()), &w, &h, &channels, 4), stbi_image_free);
    if (!rgba || w != width || h != height) return {nullptr, stbi_image_free};
    unsigned char* p = rgba.get();
    for (const unsigned char* end = p + static_cast<std::size_t>(w) * h * 4; p != end; p += 4) {
        const std::uint32_t argb = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                                   static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        std::memcpy(p, &argb, sizeof argb);
    }
    return rgba;
}

// Whether the chunks after the signature run whole up to IEND, with picture data among them: a
// PNG cut short (a damaged download) is refused before any of it is decoded.
bool WholeChunks(std::string_view png) {
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
               static_cast<unsigned char>(png[at + 3]);
    };
    bool data = false;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(at);
        if (length > png.size() - at - 12) return false;
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IEND") return data;
        data = data || type == "IDAT";
        at += 12 + length;
    }
    return false;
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
    if (!WholeChunks(pngBytes)) return fail("Cannot read picture " + name + ": its data is cut short");
    // Decoded when first read: a picture that is never drawn costs only its PNG.
    auto texture = std::make_shared<Texture>(1, 1);
    texture->width_ = w;
    texture->height_ = h;
    texture->applied_.clear();
    texture->png_ = std::make_shared<const std::string>(pngBytes);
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

// The PNG's pixels when they are not in memory; null otherwise, and null too when the data inside
// the chunks is damaged: the picture then reads clear from now on (reported once).
Texture::DecodedPixels Texture::DecodeIfReleased() const {
    if (!applied_.empty() || !png_) return {nullptr, stbi_image_free};
    if (Decoded argb = DecodeArgb(*png_, width_, height_)) return argb;
    Debug::LogError("Cannot decode a picture of " + std::to_string(width_) + "x" + std::to_string(height_) + ": " +
                    stbi_failure_reason());
    applied_.assign(static_cast<std::size_t>(width_) * height_, 0);
    png_.reset();
    return {nullptr, stbi_image_free};
}

const std::vector<std::uint32_t>& Texture::AppliedPixels() const {
    if (const Decoded argb = DecodeIfReleased()) {
        const auto* first = reinterpret_cast<const std::uint32_t*>(argb.get());
        applied_.assign(first, first + static_cast<std::size_t>(width_) * height_);
    }
    return applied_;
}

void Texture::UsePixels(const std::function<void(const std::uint32_t*)>& use) const {
    const Decoded argb = DecodeIfReleased();
    use(argb ? reinterpret_cast<const std::uint32_t*>(argb.get()) : applied_.data());
}

bool Texture::UsePixelsOffMainThread(const std::function<void(const std::uint32_t*)>& use) const {
    if (!applied_.empty() || !png_) {
        use(applied_.data());
        return true;
    }
    const Decoded argb = DecodeArgb(*png_, width_, height_);
    if (!argb) return false;
    use(reinterpret_cast<const std::uint32_t*>(argb.get()));
    return true;
}

bool Texture::ReleasePixels() const {
    if (!png_ || !pixels_.empty()) return false;
    applied_.clear();
    applied_.shrink_to_fit();
    return true;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (pixels_.empty()) pixels_ = AppliedPixels();
    pixels_[Index(x, y)] = Pack(color);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return Unpack((pixels_.empty() ? AppliedPixels() : pixels_)[Index(x, y)]);
}

void Texture::Fill(Color color) { pixels_.assign(static_cast<std::size_t>(width_) * height_, Pack(color)); }

void Texture::Apply() {
    // The edits become the applied pixels; the next edit starts from a copy of them.
    if (!pixels_.empty()) {
        applied_.swap(pixels_);
        pixels_.clear();
        pixels_.shrink_to_fit();
        png_.reset();  // the pixels are no longer the PNG's
    }
    ++version_;
}

std::vector<bool> Texture::OpacityBlocks(const std::uint32_t* argb) const {
    const int grid = kOpacityGrid;
    std::vector<bool> blocks(static_cast<std::size_t>(grid) * grid, true);
    // Pixel x lies in block x * grid / width: block b holds the pixels from ceil(b * width / grid)
    // up to ceil((b + 1) * width / grid). Each row is read a block at a time, the alpha of its
    // pixels and-ed together, and a block already known not to be opaque is not read again.
    std::vector<int> columnStart(static_cast<std::size_t>(grid) + 1);
    for (int b = 0; b <= grid; ++b) columnStart[static_cast<std::size_t>(b)] = (b * width_ + grid - 1) / grid;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = argb + static_cast<std::size_t>(y) * width_;
        const std::size_t blockRow = static_cast<std::size_t>(y * grid / height_) * grid;
        for (int b = 0; b < grid; ++b) {
            if (!blocks[blockRow + b]) continue;
            std::uint32_t all = 0xFFFFFFFFu;
            for (int x = columnStart[static_cast<std::size_t>(b)]; x < columnStart[static_cast<std::size_t>(b) + 1];
                 ++x)
                all &= row[x];
            if ((all >> 24) != 0xFFu) blocks[blockRow + b] = false;
        }
    }
    return blocks;
}

void Texture::NoteOpacityBlocks(std::vector<bool> blocks) const {
    opaqueBlocks_ = std::move(blocks);
    opacityVersion_ = version_;
    allOpaque_ = std::all_of(opaqueBlocks_.begin(), opaqueBlocks_.end(), [](bool b) { return b; });
}

bool Texture::IsOpaque(float x, float y, float width, float height) const {
    if (opacityVersion_ != version_ || width <= 0 || height <= 0) return false;
    if (x < 0 || y < 0 || x + width > width_ + 1e-3f || y + height > height_ + 1e-3f) return false;
    if (allOpaque_) return true;
    const int grid = kOpacityGrid;
    // Every block the pixels touch (a block covers pixels [b * size / grid, (b + 1) * size / grid)).
    const auto first = [grid](float v, int size) { return std::clamp(static_cast<int>(v) * grid / size, 0, grid - 1); };
    const auto last = [grid](float v, int size) {
        return std::clamp((static_cast<int>(std::ceil(v)) - 1) * grid / size, 0, grid - 1);
    };
    const int bx0 = first(x, width_), bx1 = last(x + width, width_);
    const int by0 = first(y, height_), by1 = last(y + height, height_);
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
            if (!opaqueBlocks_[static_cast<std::size_t>(by) * grid + bx]) return false;
    return true;
}

}  // namespace Engine
