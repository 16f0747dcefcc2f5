#pragma once
// Checks on what a frame shows: a frame read back from the renderer, or a screenshot read from its
// PNG file, as 0xAARRGGBB pixels with the origin at the top left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Texture.h"

namespace PixelTesting {

// A screenshot's pixels; an empty frame when the file cannot be read (`error` says why).
inline Engine::PixelBuffer ReadPng(const std::filesystem::path& file, std::string* error = nullptr) {
    const auto picture = Engine::Texture::LoadPng(file, error);
    if (!picture) return {};
    Engine::PixelBuffer frame{picture->Width(), picture->Height(), {}};
    picture->UsePixels([&](const std::uint32_t* argb) {
        frame.pixels.assign(argb, argb + static_cast<std::size_t>(frame.width) * frame.height);
    });
    return frame;
}

// A pixel as bytes; black outside the frame.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
inline Rgb PixelAt(const Engine::PixelBuffer& frame, int x, int y) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return {};
    const std::uint32_t p = frame.At(x, y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}
inline Rgb Bytes(Engine::Color c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

// What a translucent `colour` shows as over an opaque `below`.
inline Engine::Color Over(Engine::Color colour, Engine::Color below) {
    const float a = colour.a;
    return {colour.r * a + below.r * (1 - a), colour.g * a + below.g * (1 - a), colour.b * a + below.b * (1 - a), 1};
}

inline bool Near(Rgb seen, Engine::Color colour, int tolerance) {
    const Rgb wanted = Bytes(colour);
    return std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
           std::abs(seen.b - wanted.b) <= tolerance;
}

// Whether the frame shows `colour` at (x, y), each channel within `tolerance` (out of 255).
inline ::testing::AssertionResult Shows(const Engine::PixelBuffer& frame, int x, int y, Engine::Color colour,
                                        int tolerance = 6) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") lies outside the " << frame.width << " x " << frame.height << " frame";
    const Rgb seen = PixelAt(frame, x, y), wanted = Bytes(colour);
    if (Near(seen, colour, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") shows " << seen.r << "," << seen.g << ","
                                         << seen.b << ", not " << wanted.r << "," << wanted.g << "," << wanted.b;
}

// The pixels of [x0, x1) x [y0, y1) that show `colour`, each channel within `tolerance`.
inline int Showing(const Engine::PixelBuffer& frame, int x0, int y0, int x1, int y1, Engine::Color colour,
                   int tolerance = 6) {
    int showing = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, frame.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, frame.width); ++x)
            showing += Near(PixelAt(frame, x, y), colour, tolerance);
    return showing;
}

// The pixels of [x0, x1) x [y0, y1) that differ between two frames of one size.
inline int Differing(const Engine::PixelBuffer& a, const Engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
    if (a.width != b.width || a.height != b.height) return -1;
    int differing = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x) differing += a.At(x, y) != b.At(x, y);
    return differing;
}

}  // namespace PixelTesting
