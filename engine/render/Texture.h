#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// How a texture is sampled when drawn larger or smaller than it is.
enum class FilterMode { Point, Bilinear };

// A writable picture in memory. Pixels are edited with SetPixel and shown only after Apply, which
// uploads the edits in one go (the renderer picks them up on its next draw). Pixel (0, 0) is the
// bottom-left corner; rows go up.
class Texture {
public:
    // A texture of the given size filled with one colour; sizes below 1 become 1.
    Texture(int width, int height, Color fill = Color::clear());

    static constexpr int kMaxLoadSize = 8192;
    // Reads a PNG file; null (with the reason in error) when it is missing, not a picture, or
    // wider or higher than kMaxLoadSize.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string* error = nullptr);
    // The same for PNG bytes in memory (a bundle's picture); `name` goes into the error.
    static std::shared_ptr<Texture> DecodePng(std::string_view pngBytes, const std::string& name,
                                              std::string* error = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;

    // Out-of-range coordinates are ignored (SetPixel) or read as clear (GetPixel).
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Makes the edits so far the pixels that are drawn.
    void Apply();

    // Unique for the life of the program; never reused.
    std::uint64_t Id() const { return id_; }
    // Grows with every Apply.
    std::uint64_t Version() const { return version_; }
    // The applied pixels, 0xAARRGGBB, rows top to bottom (the layout renderers upload).
    const std::vector<std::uint32_t>& AppliedPixels() const { return applied_; }

private:
    std::size_t Index(int x, int y) const;

    int width_;
    int height_;
    // The edits since the last Apply; empty while there are none, so a picture that is only
    // drawn (every loaded one) is held once.
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> applied_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace Engine
