#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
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
// A picture read from a PNG keeps the PNG's bytes while its pixels are the PNG's (until an edit
// is applied) and decodes them only when they are read: the renderer decodes them for its upload
// and keeps nothing, and what reads them otherwise keeps them until the renderer releases them.
// Main thread only once drawn.
class Texture {
public:
    // A texture of the given size filled with one colour; sizes below 1 become 1.
    Texture(int width, int height, Color fill = Color::clear());

    static constexpr int kMaxLoadSize = 8192;
    // Reads a PNG file; null (with the reason in error) when it is missing, not a picture, cut
    // short, or wider or higher than kMaxLoadSize. A picture damaged inside its data reads clear
    // (logged) when it is decoded.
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
    const std::vector<std::uint32_t>& AppliedPixels() const;

    // Calls `use` with the applied pixels, as AppliedPixels lays them out; a PNG's that are not in
    // memory are decoded for the call only (what a renderer uploads them with).
    void UsePixels(const std::function<void(const std::uint32_t* argb)>& use) const;

    // The same for a worker thread while the main thread leaves the texture alone (a renderer
    // preparing many uploads at once): nothing is kept or changed. False, without calling `use`,
    // when the PNG cannot be decoded (the main thread's next read reports it).
    bool UsePixelsOffMainThread(const std::function<void(const std::uint32_t* argb)>& use) const;

    // Drops the applied pixels when they can be decoded again from their PNG; a renderer calls it
    // when it draws from its own copy. False, keeping them, for any other picture.
    bool ReleasePixels() const;
    // Where the applied pixels are wholly opaque, kept as a grid of blocks by whoever last read
    // them all (the renderer, as it uploads them), so that drawing can skip what such a picture
    // covers. Unknown (so never opaque) until noted for the current version. OpacityBlocks makes
    // the grid of pixels laid out as the applied ones (any thread); NoteOpacityBlocks keeps it for
    // the current version.
    std::vector<bool> OpacityBlocks(const std::uint32_t* argb) const;
    void NoteOpacityBlocks(std::vector<bool> blocks) const;
    // Whether every pixel of `source` (pixels, origin top left, as a renderer's source) is opaque,
    // as far as the note for the current version tells; false when it does not know.
    bool IsOpaque(float x, float y, float width, float height) const;

    // Whether the applied pixels are in memory now: a PNG's only from a read to the next release.
    bool PixelsResident() const { return !applied_.empty(); }

private:
    std::size_t Index(int x, int y) const;
    // The PNG's pixels decoded (0xAARRGGBB rows) while they are not in memory; null otherwise.
    using DecodedPixels = std::unique_ptr<unsigned char, void (*)(void*)>;
    DecodedPixels DecodeIfReleased() const;

    int width_;
    int height_;
    // The edits since the last Apply; empty while there are none, so a picture that is only
    // drawn (every loaded one) is held once.
    std::vector<std::uint32_t> pixels_;
    // Empty while not decoded (or released); decoded from png_ when read.
    mutable std::vector<std::uint32_t> applied_;
    // The PNG of the applied pixels; null once others are applied.
    mutable std::shared_ptr<const std::string> png_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    static constexpr int kOpacityGrid = 32;  // blocks a side
    mutable std::uint64_t opacityVersion_ = 0;
    mutable std::vector<bool> opaqueBlocks_;  // kOpacityGrid rows of kOpacityGrid, top row first
    mutable bool allOpaque_ = false;
};

}  // namespace Engine
