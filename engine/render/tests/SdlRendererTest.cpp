#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Font.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"

namespace {

using Engine::Color;
using Engine::ScreenRect;
using Engine::TextAnchor;

// The fixture's background as an ARGB word, 0x14 in each colour and full alpha. Keep it equal to
// the fixture's colour: frames are cleared with one and compared with the other.
constexpr std::uint32_t kBackground = 0xFF141414;

// The extents start inverted, so the first pixel found sets both ends through min and max. With a
// count of zero they mean nothing (maxX is -1), so check count before using them. Both ends are
// inclusive.
struct Bounds {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Pixels whose red channel is above the threshold, and where they lie.
Bounds BrightPixels(const Engine::PixelBuffer& frame, int threshold = 0x80) {
    Bounds b;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Pixels are ARGB words, so a shift by 16 brings red to the low byte. The comparison
            // is strict: with the default threshold a red of 0x80 is not counted and 0x81 is.
            if (((frame.At(x, y) >> 16) & 0xFF) > static_cast<std::uint32_t>(threshold)) {
                ++b.count;
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
        }
    }
    return b;
}

class SdlRendererTest : public ::testing::Test {
protected:
    Engine::SdlRenderer renderer{{"test", 540, 960, true}};
    const Color background = Engine::ColorFromBytes(0x14, 0x14, 0x14);
};

TEST_F(SdlRendererTest, OffScreenUsesTheSoftwareRendererAtTheRequestedSize) {
    EXPECT_EQ(renderer.BackendName(), "software");
    EXPECT_EQ(renderer.Width(), 540);
    EXPECT_EQ(renderer.Height(), 960);
}

TEST_F(SdlRendererTest, FilledRectsReadBackWithTheirColourAndBlendOverWhatIsBelow) {
    renderer.BeginFrame(background);
    // The rectangle is x, y, width, height, so this one covers columns 10 to 109 and rows 20 to
    // 69; the probes below test both sides of those edges.
    renderer.FillRect({10, 20, 100, 50}, Engine::ColorFromBytes(0, 200, 0));
    renderer.FillRect({200, 200, 40, 40}, Color{1, 0, 0, 0.5f});  // half red over the background
    const auto frame = renderer.ReadPixels();
    renderer.EndFrame();

    ASSERT_EQ(frame.width, 540);
    struct Probe {
        int x, y;
        std::uint32_t argb;
    };
    const std::vector<Probe> probes = {
        {10, 20, 0xFF00C800},    // top-left corner is inside
        {109, 69, 0xFF00C800},   // bottom-right corner is inside
        {110, 69, kBackground},  // one past the right edge
        {109, 70, kBackground},  // one past the bottom edge
        {5, 5, kBackground},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(frame.At(p.x, p.y), p.argb) << "at " << p.x << "," << p.y;
    }
    const std::uint32_t blended = frame.At(220, 220);
    // Half of red 255 over 0x14 (20) is 275 / 2 = 137, and blue is half of 20, so 10. The margin
    // of 2 allows for rounding in the blend.
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), (255 + 0x14) / 2, 2);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 0x14 / 2, 2);
}

// A picture drawn at a quarter of its size shows its pixels filtered together: one-pixel stripes
// turn grey rather than into whichever stripe the sampling hits. Drawn at full size afterwards it
// shows every pixel again, and a pixel-art picture is never filtered.
TEST_F(SdlRendererTest, PicturesDrawnSmallAreFilteredAndLargerDrawsKeepEveryPixel) {
    // Even columns are white and odd ones black, so any averaging of neighbouring columns shows up
    // as grey.
    Engine::Texture stripes(64, 64, Color::black());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += 2) stripes.SetPixel(x, y, Color::white());
    stripes.Apply();
    // Row 110 lies inside both drawn sizes: the small one covers rows 100 to 115, the large one
    // 100 to 163.
    auto column = [](const Engine::PixelBuffer& frame, int x) { return (frame.At(x, 110) >> 16) & 0xFF; };

    renderer.BeginFrame(background);
    renderer.DrawTexture(stripes, {0, 0, 64, 64}, {100, 100, 16, 16}, Color::white());
    auto frame = renderer.ReadPixels();
    renderer.EndFrame();
    // At a quarter of the size each screen pixel covers four columns, two white and two black,
    // which average to about 0x80. The two columns at either end of the 16 are left out, so only
    // the inside has to be grey.
    for (int x = 102; x < 114; ++x) EXPECT_NEAR(static_cast<int>(column(frame, x)), 0x80, 0x10) << "at x " << x;

    renderer.BeginFrame(background);
    renderer.DrawTexture(stripes, {0, 0, 64, 64}, {100, 100, 64, 64}, Color::white());
    frame = renderer.ReadPixels();
    renderer.EndFrame();
    // The picture starts at x 100, an even column, so even screen columns are white. The same
    // texture object is used as for the small draw, which shows that shrinking it did not replace
    // its full-size pixels.
    for (int x = 100; x < 110; ++x) EXPECT_EQ(column(frame, x), x % 2 == 0 ? 0xFFu : 0x00u) << "at x " << x;

    Engine::Texture pixelArt(64, 64, Color::black());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += 2) pixelArt.SetPixel(x, y, Color::white());
    // The stripes and the quarter size are those used above, so only the filter mode differs.
    // Which stripe a screen pixel hits is left open; grey is what would fail.
    pixelArt.filterMode = Engine::FilterMode::Point;
    pixelArt.Apply();
    renderer.BeginFrame(background);
    renderer.DrawTexture(pixelArt, {0, 0, 64, 64}, {100, 100, 16, 16}, Color::white());
    frame = renderer.ReadPixels();
    renderer.EndFrame();
    for (int x = 100; x < 116; ++x) {
        const auto red = column(frame, x);
        EXPECT_TRUE(red == 0xFF || red == 0x00) << "at x " << x << ": " << red;
    }
}

// A picture shared by many elements is drawn at many sizes (the rows of a list, the clue holders
// of a board): every size keeps its copy however many there are, within one bound of pixels, and
// a piece the clip hides makes none.
TEST_F(SdlRendererTest, ScaledCopiesOfAPictureAtManySizesAreKeptWithinOneBound) {
    Engine::Texture panel(64, 64, Color::white());
    for (int i = 0; i < 64; ++i) panel.SetPixel(i, i, Color::black());  // one colour nowhere
    panel.Apply();
    auto frame = [&](int first, int sizes, int step) {
        renderer.BeginFrame(background);
        for (int i = 0; i < sizes; ++i) {
            const float size = static_cast<float>(first + i * step);
            renderer.DrawTexture(panel, {0, 0, 64, 64}, {0, 0, size, size}, Color::white());
        }
        renderer.EndFrame();
        return renderer.HeldScaledCopies();
    };
    // 40 sizes from 70 to 109 pixels: about 310,000 pixels together.
    EXPECT_EQ(frame(70, 40, 1).count, 40);
    EXPECT_EQ(frame(70, 40, 1).count, 40) << "drawn again, they are the same copies";

    // Larger ones (288,000 pixels) push the least recently drawn out to stay within the bound.
    const auto held = frame(300, 3, 10);
    EXPECT_LE(held.pixels, Engine::SdlRenderer::kScaledPixels);
    EXPECT_GE(held.count, 3) << "this frame's copies stay";
    EXPECT_LT(held.count, 43);

    const auto before = renderer.HeldScaledCopies();
    renderer.BeginFrame(background);
    renderer.SetClipRect(ScreenRect{400, 400, 50, 50});
    renderer.DrawTexture(panel, {0, 0, 64, 64}, {0, 0, 123, 123}, Color::white());
    renderer.SetClipRect(std::nullopt);
    EXPECT_EQ(renderer.HeldScaledCopies().count, before.count) << "a piece outside the clip makes no copy";
    renderer.EndFrame();
}

// What SDL draws for a piece of a picture stretched to `to`: the piece copied at that size, then
// drawn 1:1 under the clip with the tint.
std::vector<std::uint32_t> StretchedBySdl(const Engine::Texture& picture, const SDL_Rect& piece, const SDL_Rect& to,
                                          const SDL_Rect& clip, SDL_Color tint, int width, int height) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawColor(sdl, 0x14, 0x14, 0x14, 0xFF);
    SDL_RenderClear(sdl);
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture.Width(), picture.Height());
    SDL_UpdateTexture(texture, nullptr, picture.AppliedPixels().data(), picture.Width() * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_Texture* copy = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, to.w, to.h);
    SDL_SetRenderTarget(sdl, copy);
    SDL_RenderCopy(sdl, texture, &piece, nullptr);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(copy, tint.a);
    SDL_RenderSetClipRect(sdl, &clip);
    SDL_RenderCopy(sdl, copy, nullptr, &to);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    return pixels;
}

// A sliced panel's middle is one colour, its top and bottom borders one colour along each row,
// its sides one colour along each column: stretched along that, such a piece is drawn from a fill
// or a line a pixel thick instead of a copy at each size, and looks the same as the copy would,
// whole or clipped, opaque or tinted and translucent.
TEST_F(SdlRendererTest, PiecesOfOneColourAlongTheirStretchDrawAsTheirCopiesWouldWithoutThem) {
    Engine::Texture panel(48, 48, Color::clear());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const bool midX = x >= 16 && x < 32, midY = y >= 16 && y < 32;
            const float u = x / 47.0f, v = y / 47.0f;
            Color c{u, v, 0.5f, 1.0f};  // the corners: every pixel apart
            if (midX && midY)
                c = Engine::ColorFromBytes(0x30, 0x90, 0xE0);  // the middle
            else if (midX)
                c = Color{0.2f, v, 1.0f - v, 1.0f};  // top and bottom: by row
            else if (midY)
                c = Color{u, 0.3f, 1.0f - u, 1.0f};  // the sides: by column
            panel.SetPixel(x, y, c);
        }
    panel.Apply();
    struct Case {
        const char* name;
        SDL_Rect piece;  // in the picture, top left first
        SDL_Rect to;
        SDL_Color tint;
        int copiesMade;
    };
    const SDL_Color white{255, 255, 255, 255}, faded{200, 120, 255, 150};
    const std::vector<Case> cases = {
        {"middle", {16, 16, 16, 16}, {40, 50, 300, 170}, white, 0},
        {"middle, tinted", {16, 16, 16, 16}, {40, 50, 300, 170}, faded, 0},
        {"top border", {16, 0, 16, 16}, {40, 50, 301, 37}, white, 1},
        {"top border, tinted", {16, 0, 16, 16}, {40, 50, 301, 9}, faded, 1},
        {"side border", {0, 16, 16, 16}, {40, 50, 23, 333}, white, 1},
        {"side border, tinted", {0, 16, 16, 16}, {40, 50, 7, 333}, faded, 1},
        {"corner", {0, 0, 16, 16}, {40, 50, 37, 29}, white, 1},
    };
    const std::vector<SDL_Rect> clips = {{0, 0, 540, 960}, {45, 61, 17, 140}, {200, 30, 90, 23}};
    for (const Case& c : cases)
        for (const SDL_Rect& clip : clips) {
            const auto before = renderer.HeldScaledCopies().count;
            renderer.BeginFrame(background);
            renderer.SetClipRect(ScreenRect{float(clip.x), float(clip.y), float(clip.w), float(clip.h)});
            renderer.DrawTexture(panel, {float(c.piece.x), float(c.piece.y), float(c.piece.w), float(c.piece.h)},
                                 {float(c.to.x), float(c.to.y), float(c.to.w), float(c.to.h)},
                                 Engine::ColorFromBytes(c.tint.r, c.tint.g, c.tint.b, c.tint.a));
            renderer.SetClipRect(std::nullopt);
            const auto frame = renderer.ReadPixels();
            const auto made = renderer.HeldScaledCopies().count - before;
            renderer.EndFrame();
            const auto expected = StretchedBySdl(panel, c.piece, c.to, clip, c.tint, frame.width, frame.height);
            int largest = 0;
            for (std::size_t i = 0; i < expected.size(); ++i)
                for (int shift : {0, 8, 16})
                    largest = std::max(
                        largest, std::abs(int((frame.pixels[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)));
            // Blending a fill rounds as blending a copy does but for a step at most.
            EXPECT_LE(largest, c.tint.a == 255 ? 0 : 1) << c.name << ", clip at " << clip.x << "," << clip.y;
            if (&clip == &clips.front()) {
                EXPECT_EQ(made, c.copiesMade) << c.name << ": copies made";
            }
        }
}

// A white bar whose picture ends in clear pixels, drawn filtered at sizes between whole pixels over
// white: its edge stays white (clear pixels lend it no black), so two stretches of a path or the
// pieces of a sliced picture meet without a darker seam.
// A new screen's pictures are prepared together before its first frame (decoded and filtered on
// workers): the frame is the one the draws would make uploading them one by one, the PNGs' pixels
// leave memory, what is opaque is known, and a PNG damaged inside is still reported by its draw.
TEST_F(SdlRendererTest, PicturesPreparedTogetherDrawAsTheyWouldUploadedOneByOne) {
    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
    // A picture with a clear margin and an opaque middle, at a size of its own.
    auto picture = [&](int size, std::uint32_t colour, const std::string& name) {
        Engine::PixelBuffer p{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0)};
        for (int y = size / 4; y < size - size / 4; ++y)
            for (int x = size / 4; x < size - size / 4; ++x) p.pixels[static_cast<std::size_t>(y) * size + x] = colour;
        EXPECT_TRUE(Engine::Screenshot::SavePng(p, dir / name));
        auto t = Engine::Texture::LoadPng(dir / name);
        EXPECT_TRUE(t);
        return t;
    };
    std::vector<std::shared_ptr<Engine::Texture>> pngs = {
        picture(96, 0xFFE04020, "a.png"), picture(250, 0xFF20A040, "b.png"), picture(64, 0xFF2040E0, "c.png"),
        picture(40, 0xFFFFFFFF, "d.png")};
    pngs[3]->filterMode = Engine::FilterMode::Point;
    Engine::Texture edited(30, 30, Color(0.5f, 0.5f, 0.5f));  // pixels of its own, not a PNG's
    edited.SetPixel(3, 3, Color(1, 0, 0));
    edited.Apply();
    // A PNG whose chunks are whole but whose picture data is not: it reads clear, reported once.
    std::ifstream in(dir / "c.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (std::size_t i = idat + 4; i < idat + 14 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xFF);
    auto damaged = Engine::Texture::DecodePng(bytes, "damaged");
    ASSERT_TRUE(damaged);

    const auto draw = [&](Engine::IRenderer& r) {
        float x = 0;
        for (const auto& t : pngs) {
            const ScreenRect whole{0, 0, float(t->Width()), float(t->Height())};
            r.DrawTexture(*t, whole, {x, 10, whole.width, whole.height}, Color::white());               // as it is
            r.DrawTexture(*t, whole, {x, 300, whole.width / 2, whole.height / 2}, Color::white());      // halved
            r.DrawTexture(*t, whole, {x, 500, whole.width / 4 + 1, whole.height / 4}, Color::white());  // a quarter
            x += whole.width / 2;
        }
        r.DrawTexture(edited, {0, 0, 30, 30}, {10, 700, 60, 60}, Color::white());
        r.DrawTexture(*damaged, {0, 0, 64, 64}, {100, 700, 64, 64}, Color::white());
    };
    renderer.BeginFrame(background);
    draw(renderer);
    const auto oneByOne = renderer.ReadPixels();
    renderer.EndFrame();
    ASSERT_EQ(log.Texts(Engine::LogType::Error).size(), 1u) << "the damaged picture, at its first read";

    // The same pictures as another screen's, prepared.
    Engine::SdlRenderer other{{"other", 540, 960, true}};
    for (const auto& t : pngs) t->ReleasePixels();
    std::vector<std::shared_ptr<Engine::Texture>> again;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) again.push_back(Engine::Texture::LoadPng(dir / name));
    again[3]->filterMode = Engine::FilterMode::Point;
    pngs = again;
    auto damagedAgain = Engine::Texture::DecodePng(bytes, "damaged");
    damaged = damagedAgain;
    other.BeginFrame(background);
    other.PrepareTextures(draw);
    for (const auto& t : pngs) {
        EXPECT_FALSE(t->PixelsResident()) << t->Width();
        const float side = float(t->Width());
        EXPECT_TRUE(t->IsOpaque(side * 3 / 8, side * 3 / 8, side / 4, side / 4))
            << t->Width() << ": known before its draw";
        EXPECT_FALSE(t->IsOpaque(0, 0, side, side)) << t->Width();
    }
    draw(other);
    EXPECT_EQ(other.ReadPixels().pixels, oneByOne.pixels);
    other.EndFrame();
    EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), 2u) << "reported by its draw again";
}

// A white bar whose picture ends in clear pixels, drawn filtered at sizes between whole pixels over
// white: its edge stays white (clear pixels lend it no black), so two stretches of a path or the
// pieces of a sliced picture meet without a darker seam.
TEST_F(SdlRendererTest, AFilteredEdgeKeepsItsColourAtAnyScale) {
    // Columns 0 to 19 are white and the other 12 stay clear. Drawn over white, the whole area
    // should look white, so black mixed in from the clear part would show as a darker pixel.
    Engine::Texture bar(32, 32, Color::clear());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 20; ++x) bar.SetPixel(x, y, Color::white());
    bar.Apply();
    // The scales are about 0.72, 0.54, 0.34 and 0.24 of the 32 pixels. The first two lie above a
    // half, the third between a quarter and a half, and the last below a quarter.
    for (const float size : {23.0f, 17.3f, 11.0f, 7.6f}) {  // no halving, one, two
        renderer.BeginFrame(Color::white());
        renderer.DrawTexture(bar, {0, 0, 32, 32}, {100, 100, size, size}, Color::white());
        const auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        // The fraction is cut off and two columns are added, so the partly covered last column is
        // checked too: 7.6 gives columns 100 to 108. Row 104 lies inside even the smallest draw.
        for (int x = 100; x < 100 + static_cast<int>(size) + 2; ++x)
            for (int shift : {0, 8, 16})  // blending may round a channel down by a step or two
                EXPECT_GE((frame.At(x, 104) >> shift) & 0xFF, 0xFBu) << "drawn " << size << " wide, at x " << x;
    }
}

TEST_F(SdlRendererTest, TextProducesBrightPixelsPlacedByItsAlignment) {
    // The box spans 20 to 520 across and 100 to 400 down, so its thirds are about 167 wide and 100
    // high.
    const ScreenRect box{20, 100, 500, 300};
    struct Case {
        TextAnchor anchor;
        int column;
        int row;
    };
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::MiddleCenter, 1, 1},
        {TextAnchor::LowerRight, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        renderer.BeginFrame(Color::black());
        renderer.DrawText("Quintara", box, {Engine::Font::DefaultPath(), 48, Color::white(), c.anchor, true});
        const auto frame = renderer.ReadPixels();
        renderer.EndFrame();

        const Bounds b = BrightPixels(frame);
        // This must stop the test when nothing is drawn, as the extents checked below would then
        // be the inverted starting values.
        ASSERT_GT(b.count, 200);
        // All text inside the box, and its centre in the third the anchor names.
        EXPECT_GE(b.minX, box.x);
        EXPECT_LE(b.maxX, box.x + box.width);
        EXPECT_GE(b.minY, box.y);
        EXPECT_LE(b.maxY, box.y + box.height);
        const float cx = (b.minX + b.maxX) / 2.0f, cy = (b.minY + b.maxY) / 2.0f;
        // The division gives the third as 0, 1 or 2: a centre at x 270 is 250 into the box, and
        // 250 / 166.7 is 1.5, cut to 1, the middle column.
        EXPECT_EQ(static_cast<int>((cx - box.x) / (box.width / 3)), c.column);
        EXPECT_EQ(static_cast<int>((cy - box.y) / (box.height / 3)), c.row);
    }
}

TEST_F(SdlRendererTest, TextTakesItsColourAndWrapsAtTheBoxWidth) {
    const ScreenRect narrow{0, 0, 160, 400};
    renderer.BeginFrame(Color::black());
    renderer.DrawText("one two three four", narrow,
                      {Engine::Font::DefaultPath(), 32, Color{0, 0, 1, 1}, TextAnchor::UpperLeft, true});
    const auto frame = renderer.ReadPixels();
    renderer.EndFrame();

    EXPECT_EQ(BrightPixels(frame).count, 0) << "blue text has no red";
    // BrightPixels looks at red alone, so blue is gathered by a loop of its own from the low byte.
    // Only count, maxX and maxY are filled; the minimums keep their starting values and must not
    // be read.
    Bounds blue;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if ((frame.At(x, y) & 0xFF) > 0x80) {
                ++blue.count;
                blue.maxX = std::max(blue.maxX, x);
                blue.maxY = std::max(blue.maxY, y);
            }
    EXPECT_GT(blue.count, 200);
    EXPECT_LT(blue.maxX, 160);
    // One line of 32-pixel text would end well above row 64, so reaching past it shows that the
    // text wrapped.
    EXPECT_GT(blue.maxY, 2 * 32) << "four words in 160 px take several lines";
}

// A font file has one face, set to each size it is used at: text at one size draws and measures
// as on a face opened at that size, whatever sizes the face was set to before.
TEST_F(SdlRendererTest, TextAtOneSizeIsTheSameWhateverSizesTheFaceWasSetToBefore) {
    struct Result {
        std::vector<std::uint32_t> pixels;
        float width = 0, lineHeight = 0;
    };
    const auto draw = [](Engine::SdlRenderer& r, const std::string& text, int size) {
        const Engine::TextStyle style{Engine::Font::DefaultPath(), size, Color::white(), TextAnchor::UpperLeft, true};
        // The width and line height are taken before the frame begins, at the same size the text
        // is then drawn with.
        Result out{{}, r.MeasureText(text, style.fontPath, size), r.LineHeight(style.fontPath, size)};
        r.BeginFrame(Color::black());
        r.DrawText(text, {10, 10, 400, 600}, style);
        out.pixels = r.ReadPixels().pixels;
        r.EndFrame();
        return out;
    };
    // The reference comes from a renderer that draws nothing else, and it is taken before this
    // test uses any other size. The block ends that renderer before the fixture's one starts
    // drawing.
    Result alone;
    {
        Engine::SdlRenderer fresh{{"fresh", 540, 960, true}};
        alone = draw(fresh, "Level 01 \u00b7 5 \u00d7 5, a wrapped line of text", 24);
    }
    // One larger and one smaller size go first, so the face was last set to 18 when the text at 24
    // is asked for.
    draw(renderer, "Quintara", 64);
    draw(renderer, "Skip", 18);
    const Result after = draw(renderer, "Level 01 \u00b7 5 \u00d7 5, a wrapped line of text", 24);
    EXPECT_EQ(after.width, alone.width);
    EXPECT_EQ(after.lineHeight, alone.lineHeight);
    // Two blank frames would also be equal, so this makes sure there is text to compare.
    EXPECT_GT(BrightPixels({540, 960, after.pixels}).count, 200);
    EXPECT_TRUE(after.pixels == alone.pixels) << "the text is drawn as on its own face";
    // The size has to matter at all; if it were ignored, the equalities above would hold for the
    // wrong reason.
    EXPECT_NE(draw(renderer, "Quintara", 64).width, draw(renderer, "Quintara", 18).width);
}

TEST_F(SdlRendererTest, MissingFontIsReportedOnceAndDrawsInTheFallbackFont) {
    // The capture must exist before the first draw with the missing font, since the warning is
    // expected only once.
    Engine::Testing::LogCapture log;
    const Engine::TextStyle missing{"/nonexistent/NoSuchFont.ttf", 32, Color::white(), TextAnchor::UpperLeft, true};
    // The two styles differ in the path alone, so a difference between the frames can come only
    // from the font choice.
    Engine::TextStyle fallback = missing;
    fallback.fontPath = Engine::Font::FallbackPath();
    auto draw = [&](const Engine::TextStyle& style) {
        renderer.BeginFrame(Color::black());
        renderer.DrawText("hello", {0, 0, 300, 100}, style);
        const auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        return frame;
    };
    const auto expected = draw(fallback);
    ASSERT_GT(BrightPixels(expected).count, 50);
    // Three draws and one measurement ask for the missing file, and all of them together may leave
    // a single warning.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(draw(missing).pixels, expected.pixels) << "frame " << frame;
    }
    EXPECT_EQ(renderer.MeasureText("hello", missing.fontPath, 32),
              renderer.MeasureText("hello", fallback.fontPath, 32));
    EXPECT_TRUE(log.Texts(Engine::LogType::Error).empty());
    const auto warnings = log.Texts(Engine::LogType::Warning);
    // This has to be an ASSERT, because the next line reads the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << warnings[0];
}

// The bright pixels of one text drawn alone at the top left.
Bounds DrawnAlone(Engine::SdlRenderer& renderer, std::string_view text, const std::filesystem::path& font, int size,
                  float boxWidth = 540, bool wrap = false) {
    // Runs a whole frame of its own, so call it outside any open frame. The default box is as wide
    // as the fixture's renderer, with wrapping off.
    renderer.BeginFrame(Color::black());
    renderer.DrawText(text, {0, 0, boxWidth, 960}, {font, size, Color::white(), TextAnchor::UpperLeft, wrap});
    const auto frame = renderer.ReadPixels();
    renderer.EndFrame();
    return BrightPixels(frame);
}

TEST_F(SdlRendererTest, GlyphsTheFontLacksAreDrawnFromTheFallbackOnTheSameBaseline) {
    const auto game = Engine::Font::DefaultPath();
    const auto dejaVu = Engine::Font::FallbackPath();
    // The rounded face has no check mark: it comes from DejaVu, the same glyph at the same size.
    for (const char* symbol : {"✓", "✕"}) {
        SCOPED_TRACE(symbol);
        const Bounds alone = DrawnAlone(renderer, symbol, dejaVu, 64);
        const Bounds borrowed = DrawnAlone(renderer, symbol, game, 64);
        ASSERT_GT(alone.count, 50);
        EXPECT_EQ(borrowed.count, alone.count);
        // Sizes are compared, not positions: in the game font the mark stands on that font's line,
        // which may lie at another height than DejaVu's.
        EXPECT_EQ(borrowed.maxX - borrowed.minX, alone.maxX - alone.minX);
        EXPECT_EQ(borrowed.maxY - borrowed.minY, alone.maxY - alone.minY);
        EXPECT_EQ(renderer.MeasureText(symbol, game, 64), renderer.MeasureText(symbol, dejaVu, 64));
    }

    // Mixed text: the letters in the game's face, the mark after them, both sitting on one line.
    const float wordWidth = renderer.MeasureText("ok ", game, 64);
    // The width of mixed text is the sum of its runs, each measured in the font that draws it,
    // with nothing added or taken off where the fonts change.
    EXPECT_EQ(renderer.MeasureText("ok ✓", game, 64), wordWidth + renderer.MeasureText("✓", dejaVu, 64));
    const Bounds word = DrawnAlone(renderer, "ok", game, 64);
    const Bounds mark = DrawnAlone(renderer, "✓", dejaVu, 64);
    // Left and right of a split at x, of a text drawn alone.
    auto split = [&](std::string_view text, const std::filesystem::path& font, float x0) {
        renderer.BeginFrame(Color::black());
        renderer.DrawText(text, {0, 0, 540, 960}, {font, 64, Color::white(), TextAnchor::UpperLeft, false});
        const auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        std::pair<Bounds, Bounds> parts;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (((frame.At(x, y) >> 16) & 0xFF) > 0x80) {
                    // The split may lie between pixels: at 100.5, column 100 goes left and column
                    // 101 goes right.
                    Bounds& b = x < x0 ? parts.first : parts.second;
                    ++b.count;
                    b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                    b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
                }
        return parts;
    };
    const auto [left, right] = split("ok ✓", game, wordWidth);
    EXPECT_EQ(left.count, word.count) << "the word is drawn as it is alone";
    EXPECT_EQ(left.minY, word.minY);
    EXPECT_EQ(right.count, mark.count) << "the whole mark is drawn after the word";
    EXPECT_EQ(right.maxY - right.minY, mark.maxY - mark.minY);
    // Both stand on one baseline: the mark's foot lies as far from the letters' as in DejaVu alone.
    const auto [dejaVuWord, dejaVuMark] = split("ok ✓", dejaVu, renderer.MeasureText("ok ", dejaVu, 64));
    // Each side is how much lower the mark ends than the letters, so where a font puts its line
    // cancels out. One pixel is allowed because the letters themselves come from different fonts.
    EXPECT_NEAR(right.maxY - left.maxY, dejaVuMark.maxY - dejaVuWord.maxY, 1);
}

TEST_F(SdlRendererTest, MixedTextWrapsAtTheBoxWidthLikeTextInOneFace) {
    const auto game = Engine::Font::DefaultPath();
    const Bounds mixed = DrawnAlone(renderer, "✓ one two three four", game, 32, 160, true);
    // A plain v takes the place of the mark, so the words and the number of characters match while
    // the text stays in one font.
    const Bounds plain = DrawnAlone(renderer, "v one two three four", game, 32, 160, true);
    ASSERT_GT(mixed.count, 200);
    EXPECT_LT(mixed.maxX, 160);
    EXPECT_GT(mixed.maxY, 2 * 32) << "several lines";
    // The margin of 4 is far less than the height of a line at size 32, so one line more or fewer
    // would fail.
    EXPECT_NEAR(mixed.maxY, plain.maxY, 4) << "as many lines as the same words in one face";
}

TEST_F(SdlRendererTest, ScreenshotWritesTheFrameAsPng) {
    Engine::Testing::TempDir dir;
    // The request is made before the frame it captures, and the file is expected to be there once
    // EndFrame returns.
    renderer.RequestScreenshot(dir / "shot.png");
    renderer.BeginFrame(background);
    // Fills the left half only, so the probes at x 10 and x 400 fall on different colours and a
    // mirrored picture would fail.
    renderer.FillRect({0, 0, 270, 960}, Engine::ColorFromBytes(0, 200, 0));
    renderer.EndFrame();
    ASSERT_TRUE(renderer.ScreenshotWritten());

    SDL_Surface* loaded = IMG_Load((dir / "shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to ARGB words lets the pixels be compared with the constants, whatever layout the
    // loaded picture has.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 540);
    EXPECT_EQ(argb->h, 960);
    const auto* px = static_cast<const std::uint32_t*>(argb->pixels);
    // The pitch is a row's length in bytes and may include padding, so rows are stepped by it and
    // not by the width.
    const int stride = argb->pitch / 4;
    EXPECT_EQ(px[100 * stride + 10], 0xFF00C800u);
    EXPECT_EQ(px[100 * stride + 400], kBackground);
    SDL_FreeSurface(argb);
}

TEST_F(SdlRendererTest, ScreenshotIntoAMissingFolderFailsWithAnError) {
    Engine::Testing::TempDir dir;
    Engine::Testing::LogCapture log;
    // The folders are never created, so writing must fail. The failure is expected as one logged
    // error and a false result, with no exception reaching the test.
    renderer.RequestScreenshot(dir / "no" / "such" / "shot.png");
    renderer.BeginFrame(background);
    renderer.EndFrame();
    EXPECT_FALSE(renderer.ScreenshotWritten());
    EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), 1u);
}

TEST(FontTest, OpeningMissingOrInvalidFontThrowsNamingTheFile) {
    Engine::SdlRenderer renderer{{"font", 64, 64, true}};  // starts SDL_ttf
    Engine::Testing::TempDir dir;
    const auto notAFont = dir / "notafont.ttf";
    {
        // This file exists and can be read but holds no font, which makes it a different failure
        // from the missing path.
        std::FILE* f = std::fopen(notAFont.c_str(), "w");
        std::fputs("not a font", f);
        // Closing writes out the buffered text before the font code opens the file.
        std::fclose(f);
    }

    for (const auto& file : {std::filesystem::path("/nonexistent/Missing.ttf"), notAFont}) {
        try {
            Engine::Font::Open(file, 24);
            // Reached only if Open returned. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "no error for " << file;
        } catch (const Engine::FontError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // The fonts in use must open at the same size, which shows that the failures above come from
    // the files and not from the setup.
    for (const auto& file : {Engine::Font::DefaultPath(), Engine::Font::BoldPath(), Engine::Font::FallbackPath()}) {
        EXPECT_NO_THROW(Engine::Font::Open(file, 24)) << file;
    }
}

}  // namespace
