/*
 * Shrinks 32-bit ARGB pictures by halves and spreads colour into their clear pixels. HalvingsFor
 * turns a draw scale into a count of halvings, which Halve then applies one pass at a time, each
 * pass averaging two-by-two blocks of the last result. HalvedSize gives the side each pass
 * produces, so sizes worked out with it agree with the pixels. Colours are weighted by alpha
 * throughout, in plain integers. The functions keep no state between calls.
 */
#include "engine/render/TextureLevels.h"

#include <algorithm>

namespace Engine::TextureLevels {

int HalvingsFor(float scale) {
    // Written as a negated test so that NaN, like zero and negative scales, gives 0.
    if (!(scale > 0.0f) || scale > 0.5f) return 0;
    // Exactly 0.5 gives 1 and exactly 0.25 gives 2; smaller scales stay at 2.
    return scale > 0.25f ? 1 : 2;
}

int HalvedSize(int size, int halvings) {
    // Rounding up keeps a side of 1 at 1: 5 becomes 3, then 2, then 1.
    for (int i = 0; i < halvings; ++i) size = (size + 1) / 2;
    return size;
}

namespace {

std::vector<std::uint32_t> HalveOnce(const std::uint32_t* argb, int width, int height, int& outWidth, int& outHeight) {
    outWidth = HalvedSize(width, 1);
    outHeight = HalvedSize(height, 1);
    std::vector<std::uint32_t> out(std::size_t(outWidth) * std::size_t(outHeight));
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            std::uint32_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // An odd last row or column covers only itself.
                    const int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                    // The clamped coordinates read an edge pixel again, so n is 4 even there: at
                    // width 3, output column 1 reads column 2 twice.
                    const std::uint32_t p = argb[std::size_t(sy) * std::size_t(width) + std::size_t(sx)];
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            }
            std::uint32_t pixel = 0;
            if (a == 255 * 4) {
                // Four opaque pixels (most of a picture): (255 * sum + 510) / 1020 is (sum + 2) / 4.
                pixel = 0xFF000000u | ((r / 255 + 2) >> 2) << 16 | ((g / 255 + 2) >> 2) << 8 | ((b / 255 + 2) >> 2);
            } else if (a > 0) {
                // Alpha is averaged over all samples but colour over alpha alone: one opaque red
                // pixel among three clear ones gives alpha 64 with red still 255.
                pixel = ((a + n / 2) / n) << 24 | ((r + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 | ((b + a / 2) / a);
            }
            out[std::size_t(y) * std::size_t(outWidth) + std::size_t(x)] = pixel;
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint32_t> Halve(const std::uint32_t* argb, int width, int height, int halvings, int& outWidth,
                                 int& outHeight) {
    outWidth = width;
    outHeight = height;
    if (halvings <= 0 || (width <= 1 && height <= 1))
        return std::vector<std::uint32_t>(argb, argb + std::size_t(width) * std::size_t(height));
    // The first halving reads the pixels where they are; no copy of them at full size.
    std::vector<std::uint32_t> pixels = HalveOnce(argb, width, height, outWidth, outHeight);
    // Stops early at 1 by 1, where another pass would change nothing.
    for (int i = 1; i < halvings && (outWidth > 1 || outHeight > 1); ++i) {
        int w = 0, h = 0;
        pixels = HalveOnce(pixels.data(), outWidth, outHeight, w, h);
        outWidth = w;
        outHeight = h;
    }
    return pixels;
}

void BleedIntoClear(std::vector<std::uint32_t>& argb, int width, int height) {
    if (width <= 0 || height <= 0 || argb.size() < std::size_t(width) * std::size_t(height)) return;
    const std::vector<std::uint32_t> source = argb;  // neighbours as they were, not as bled
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // Visible pixels stay as they are.
            if ((source[at] >> 24) != 0) continue;
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                    const std::uint32_t p = source[std::size_t(sy) * std::size_t(width) + std::size_t(sx)];
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            // Leaves the top byte zero, so the pixel stays clear. Red 200 at alpha 255 beside red
            // 40 at alpha 85 gives 54400 / 340 = 160. With no visible neighbour the pixel keeps
            // its old value.
            if (a > 0) argb[at] = ((r + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 | ((b + a / 2) / a);
        }
    }
}

}  // namespace Engine::TextureLevels
