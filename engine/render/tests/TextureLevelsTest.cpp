/*
 * Checks the arithmetic for shrinking pictures on tiny pixel arrays, without a renderer: how many
 * halvings a scale calls for, what the halved pixels average to, and which colour clear pixels
 * take from their neighbours. Each test walks a table of cases, so a new case is one more row.
 * Pixels are ARGB words stored row by row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/TextureLevels.h"

namespace {

using Engine::TextureLevels::BleedIntoClear;
using Engine::TextureLevels::Halve;
using Engine::TextureLevels::HalvingsFor;

TEST(TextureLevelsTest, HalvingsKeepAPixelOfTheCopyForEveryScreenPixel) {
    // A halving is made only if the copy still has a pixel for each screen pixel. A picture 100
    // wide at 0.51 needs 51 pixels, more than the 50 a half would leave, so it gets none; at 0.5
    // it gets one. Two is the most, even at 0.01, and a scale of zero gives none.
    const struct {
        float scale;
        int halvings;
    } cases[] = {{1.0f, 0}, {0.51f, 0}, {0.5f, 1}, {0.26f, 1}, {0.25f, 2}, {0.01f, 2}, {2.0f, 0}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(HalvingsFor(c.scale), c.halvings) << "scale " << c.scale;
}

TEST(TextureLevelsTest, HalvedPixelsAverageWhatTheyCoverWeightedByAlpha) {
    // In the red case alpha averages to (255 + 0 + 255 + 0) / 4 = 127.5, rounded to 0x80, while
    // red is weighted by alpha and stays 0xFF. Odd sizes round up, so 3 columns become 2, and a
    // side of 1 stays 1.
    const struct {
        const char* what;
        std::vector<std::uint32_t> pixels;
        int width, height, halvings;
        int outWidth, outHeight;
        std::vector<std::uint32_t> out;
    } cases[] = {
        {"black and white average to grey",
         {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000},
         2,
         2,
         1,
         1,
         1,
         {0xFF808080}},
        // A clear pixel lends no colour: the edge of a red shape stays red, only less opaque.
        {"clear pixels lend no colour", {0xFFFF0000, 0x00000000, 0xFFFF0000, 0x00000000}, 2, 2, 1, 1, 1, {0x80FF0000}},
        {"all clear stays clear", {0, 0, 0, 0}, 2, 2, 1, 1, 1, {0}},
        // An odd last column covers only itself.
        {"odd width", {0xFF000000, 0xFF000000, 0xFF0000FF}, 3, 1, 1, 2, 1, {0xFF000000, 0xFF0000FF}},
        {"twice", std::vector<std::uint32_t>(16, 0xFF204060), 4, 4, 2, 1, 1, {0xFF204060}},
        {"a single pixel stays", {0xFF123456}, 1, 1, 2, 1, 1, {0xFF123456}},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        const auto out = Halve(c.pixels.data(), c.width, c.height, c.halvings, w, h);
        EXPECT_EQ(w, c.outWidth) << c.what;
        EXPECT_EQ(h, c.outHeight) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

// Clear pixels beside a visible one take its colour and stay clear; farther ones, visible ones and
// a picture with nothing visible keep theirs.
TEST(TextureLevelsTest, ClearPixelsTakeTheColourOfTheirVisibleNeighbours) {
    // In the weighted case the alphas 255 and 85 count three to one: red is 255 * 3 / 4, or 0xBF,
    // and blue 255 / 4, rounded to 0x40. In the bar case the last pixel stays zero, so colour
    // taken by one clear pixel is not passed on to the next.
    const struct {
        const char* what;
        std::vector<std::uint32_t> pixels;
        int width, height;
        std::vector<std::uint32_t> out;
    } cases[] = {
        {"the edge of a white bar", {0xFFFFFFFF, 0x00000000, 0x00000000}, 3, 1, {0xFFFFFFFF, 0x00FFFFFF, 0x00000000}},
        {"weighted by alpha", {0xFFFF0000, 0x00000000, 0x550000FF}, 3, 1, {0xFFFF0000, 0x00BF0040, 0x550000FF}},
        {"diagonal neighbours count", {0xFF00FF00, 0, 0, 0}, 2, 2, {0xFF00FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00}},
        {"nothing visible", {0, 0, 0, 0}, 2, 2, {0, 0, 0, 0}},
        {"a half-clear pixel is visible and kept", {0x80102030, 0x00000000}, 2, 1, {0x80102030, 0x00102030}},
    };
    for (const auto& c : cases) {
        // The pixels are changed in place, so each case works on a copy of its input.
        auto pixels = c.pixels;
        BleedIntoClear(pixels, c.width, c.height);
        EXPECT_EQ(pixels, c.out) << c.what;
    }
}

}  // namespace
