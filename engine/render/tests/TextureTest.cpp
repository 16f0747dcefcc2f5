#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testsupport/TempDir.h"

namespace {

using Engine::Color;
using Engine::Texture;

TEST(TextureTest, EditsShowOnlyAfterApplyAndRowsCountFromTheBottom) {
    Texture t(3, 2, Color::white());
    t.SetPixel(0, 0, Color(1, 0, 0));  // bottom left
    t.SetPixel(2, 1, Color(0, 0, 1));  // top right
    // Columns run from 0 to 2, so 3 is the first one outside.
    t.SetPixel(3, 0, Color(0, 1, 0));  // outside: ignored
    t.SetPixel(-1, 5, Color(0, 1, 0));
    EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0));
    EXPECT_EQ(t.GetPixel(9, 9), Color::clear());
    const auto version = t.Version();
    // Index 3 is the bottom left pixel, already red for GetPixel: counted from the top it is row
    // 1, and 1 * 3 + 0 = 3. It still shows the white the texture was made with.
    EXPECT_EQ(t.AppliedPixels()[3], 0xFFFFFFFFu) << "not applied yet";
    t.Apply();
    EXPECT_GT(t.Version(), version);
    // Applied rows go top to bottom: the top row first.
    EXPECT_EQ(t.AppliedPixels(),
              (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF}));
    // The id belongs to the object and not to its content: two textures made alike have different
    // ones.
    EXPECT_NE(Texture(1, 1).Id(), Texture(1, 1).Id());
}

TEST(TextureTest, PngFilesLoadAndBadOnesFailWithAReason) {
    Engine::Testing::TempDir dir;
    // One opaque and one half-clear pixel, so the comparison after loading also covers alpha, and
    // colour that has to survive beside it.
    Engine::PixelBuffer frame{2, 1, {0xFF102030, 0x80FFFFFF}};
    ASSERT_TRUE(Engine::Screenshot::SavePng(frame, dir / "two.png"));
    auto t = Texture::LoadPng(dir / "two.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->AppliedPixels(), frame.pixels);

    std::string error;
    EXPECT_FALSE(Texture::LoadPng(dir / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    { std::ofstream(dir / "bad.png") << "not a picture"; }
    // The string still holds the message about the missing file, so the next check passes only if
    // this failure writes its own.
    EXPECT_FALSE(Texture::LoadPng(dir / "bad.png", &error));
    EXPECT_NE(error.find("bad.png"), std::string::npos);

    // The same picture from its bytes in memory; damaged bytes fail with the given name.
    std::ifstream in(dir / "two.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = Texture::DecodePng(bytes, "two");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->AppliedPixels(), frame.pixels);
    // Half of the real bytes still begins like a valid PNG, so that input fails later than the
    // empty one and the plain text.
    for (const std::string& damaged :
         {std::string(), std::string("not a picture"), bytes.substr(0, bytes.size() / 2)}) {
        // Emptied each time, as the name left by the previous input would otherwise satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(Texture::DecodePng(damaged, "icon-pause", &error)) << damaged.size();
        EXPECT_NE(error.find("icon-pause"), std::string::npos) << error;
    }
}

TEST(TextureTest, NearestFilteringKeepsPixelsSharpAndUploadsFollowApply) {
    Engine::SdlRenderer renderer{{"t", 40, 20, true}};
    Texture t(2, 1, Color::black());
    t.SetPixel(1, 0, Color::white());
    t.filterMode = Engine::FilterMode::Point;
    t.Apply();
    renderer.BeginFrame(Color(0, 1, 0));
    // Two pixels stretched over 40 columns take 20 each, so the border lies between columns 19 and
    // 20, the two probed below.
    renderer.DrawTexture(t, {0, 0, 2, 1}, {0, 0, 40, 20}, Color::white());
    auto frame = renderer.ReadPixels();
    renderer.EndFrame();
    EXPECT_EQ(frame.At(19, 10), 0xFF000000u) << "no blend across the pixel edge";
    EXPECT_EQ(frame.At(20, 10), 0xFFFFFFFFu);

    t.SetPixel(0, 0, Color(1, 0, 0));
    renderer.BeginFrame(Color::black());
    renderer.DrawTexture(t, {0, 0, 2, 1}, {0, 0, 40, 20}, Color::white());
    EXPECT_EQ(renderer.ReadPixels().At(5, 5), 0xFF000000u) << "an edit without Apply does not show";
    renderer.EndFrame();
    // After this the next draw must fetch the pixels again although it is the same texture object;
    // the frame before showed the old black.
    t.Apply();
    renderer.BeginFrame(Color::black());
    renderer.DrawTexture(t, {0, 0, 2, 1}, {0, 0, 40, 20}, Color(1, 1, 1, 1));
    EXPECT_EQ(renderer.ReadPixels().At(5, 5), 0xFFFF0000u);
    renderer.EndFrame();
}

// A picture read from a PNG holds only the PNG while a renderer has its pixels: they are decoded
// for what reads them (an upload, GetPixel, an edit), and dropped again when it is drawn.
TEST(TextureTest, PngPixelsLeaveMemoryOnceUploadedAndComeBackWhenRead) {
    Engine::Testing::TempDir dir;
    const Engine::PixelBuffer picture{2, 1, {0xFFFF0000, 0xFF0000FF}};  // red, blue
    ASSERT_TRUE(Engine::Screenshot::SavePng(picture, dir / "two.png"));
    auto t = Texture::LoadPng(dir / "two.png");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->PixelsResident()) << "not decoded before it is read";
    // Without blending, the probes at columns 5 and 35 give exactly the red and the blue pixel.
    t->filterMode = Engine::FilterMode::Point;
    const auto drawn = [&](Engine::SdlRenderer& renderer) {
        renderer.BeginFrame(Color::black());
        renderer.DrawTexture(*t, {0, 0, 2, 1}, {0, 0, 40, 20}, Color::white());
        auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        return std::pair{frame.At(5, 5), frame.At(35, 5)};
    };
    {
        Engine::SdlRenderer renderer{{"t", 40, 20, true}};
        EXPECT_EQ(drawn(renderer), std::pair(0xFFFF0000u, 0xFF0000FFu));
        EXPECT_FALSE(t->PixelsResident()) << "the renderer holds them";
        // Reading a pixel brings the decoded picture back into memory, and the next draw drops it
        // again.
        EXPECT_EQ(t->GetPixel(1, 0), Color(0, 0, 1));
        EXPECT_TRUE(t->PixelsResident());
        EXPECT_EQ(drawn(renderer), std::pair(0xFFFF0000u, 0xFF0000FFu)) << "drawn from the renderer's copy";
        EXPECT_FALSE(t->PixelsResident());
    }
    {
        // The first renderer is gone together with its copy, and the texture holds no pixels, so
        // this draw works only if the PNG is decoded once more.
        Engine::SdlRenderer renderer{{"t", 40, 20, true}};
        EXPECT_EQ(drawn(renderer), std::pair(0xFFFF0000u, 0xFF0000FFu)) << "a new renderer decodes it again";
        // Edited pixels are no longer the PNG's: they stay.
        t->SetPixel(0, 0, Color::white());
        t->Apply();
        EXPECT_EQ(drawn(renderer), std::pair(0xFFFFFFFFu, 0xFF0000FFu));
        // Releasing is refused because the PNG could not give the edited pixel back; the read
        // below shows that the edit is still there.
        EXPECT_FALSE(t->ReleasePixels());
        EXPECT_EQ(t->GetPixel(0, 0), Color::white());
    }
}

// The opacity grid: a piece with a pixel that is not opaque never counts as opaque, pieces far
// from it do, whatever the size against the grid (smaller, not a multiple, larger).
TEST(TextureTest, TheOpacityGridFindsEveryPixelThatIsNotOpaque) {
    struct Case {
        int width, height, clearX, clearY;
    };
    const Case cases[] = {
        {1, 1, 0, 0},      {5, 3, 4, 2},      {31, 33, 30, 0},    {31, 33, 0, 32},
        {100, 37, 99, 36}, {100, 37, 50, 18}, {300, 200, 299, 0}, {300, 200, 3, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " clear at " +
                     std::to_string(c.clearX) + "," + std::to_string(c.clearY));
        Texture t(c.width, c.height);
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(c.width) * c.height, 0xFF336699u);
        t.NoteOpacityBlocks(t.OpacityBlocks(argb.data()));
        EXPECT_TRUE(t.IsOpaque(0, 0, float(c.width), float(c.height))) << "all opaque";
        argb[static_cast<std::size_t>(c.clearY) * c.width + c.clearX] = 0xFE336699u;
        t.NoteOpacityBlocks(t.OpacityBlocks(argb.data()));
        EXPECT_FALSE(t.IsOpaque(float(c.clearX), float(c.clearY), 1, 1));
        EXPECT_FALSE(t.IsOpaque(0, 0, float(c.width), float(c.height)));
        // A pixel at least a tenth of the texture away on both axes lies in another block.
        const int farX = c.clearX < c.width / 2 ? c.width - 1 : 0;
        const int farY = c.clearY < c.height / 2 ? c.height - 1 : 0;
        if (c.width >= 10 && c.height >= 10) EXPECT_TRUE(t.IsOpaque(float(farX), float(farY), 1, 1));
    }
}

}  // namespace
