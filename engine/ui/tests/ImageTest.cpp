#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::Color;
using Engine::Image;
using Engine::ScreenRect;
using Engine::Vector2;
using Kind = Engine::NullRenderer::Command::Kind;

class ImageTest : public UiTest::UiFixture {
protected:
    void SetUp() override { renderer.SetSize(1080, 1920); }  // one canvas unit per pixel
    std::shared_ptr<Engine::Sprite> MakeSprite(int w, int h, Engine::SpriteBorder border = {}) {
        auto texture = std::make_shared<Engine::Texture>(w, h, Color::white());
        return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, border);
    }
    std::vector<std::pair<ScreenRect, ScreenRect>> Drawn() const {  // (source, dest) of each texture draw
        std::vector<std::pair<ScreenRect, ScreenRect>> out;
        for (const auto& c : renderer.Commands())
            if (c.kind == Kind::Texture) out.emplace_back(c.source, c.rect);
        return out;
    }
};

TEST_F(ImageTest, FilledImagesShowTheirFillAmountFromTheirOrigin) {
    auto* image = Box("Fill", root, 0, 0, 200, 100)->GetComponent<Image>();
    image->sprite = MakeSprite(100, 50);
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        ScreenRect source, dest;  // dest in pixels: the box is (0, 1820, 200, 100) on screen
    };
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    const std::vector<Case> cases = {
        {M::Horizontal, O::Start, 0.25f, {0, 0, 25, 50}, {0, 1820, 50, 100}},
        {M::Horizontal, O::End, 0.25f, {75, 0, 25, 50}, {150, 1820, 50, 100}},
        {M::Vertical, O::Start, 0.5f, {0, 25, 100, 25}, {0, 1870, 200, 50}},  // the bottom half
        {M::Vertical, O::End, 0.5f, {0, 0, 100, 25}, {0, 1820, 200, 50}},     // the top half
        {M::Horizontal, O::Start, 1.0f, {0, 0, 100, 50}, {0, 1820, 200, 100}},
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Frame();
        EXPECT_EQ(Drawn(), (std::vector<std::pair<ScreenRect, ScreenRect>>{{c.source, c.dest}}))
            << static_cast<int>(c.method) << "/" << static_cast<int>(c.origin) << " at " << c.amount;
    }
    image->SetFillAmount(-1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    Frame();
    EXPECT_TRUE(renderer.Commands().empty());
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(ImageTest, SlicedImagesKeepTheirBordersAndPreserveAspectFits) {
    auto* image = Box("Sliced", root, 0, 0, 200, 100)->GetComponent<Image>();
    image->sprite = MakeSprite(30, 30, {10, 10, 10, 10});
    image->type = Image::Type::Sliced;
    Frame();
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[0], std::make_pair(ScreenRect{0, 20, 10, 10}, ScreenRect{0, 1910, 10, 10})) << "bottom-left corner";
    EXPECT_EQ(drawn[4], std::make_pair(ScreenRect{10, 10, 10, 10}, ScreenRect{10, 1830, 180, 80}))
        << "the middle stretches";
    EXPECT_EQ(drawn[8], std::make_pair(ScreenRect{20, 0, 10, 10}, ScreenRect{190, 1820, 10, 10})) << "top-right corner";

    image->type = Image::Type::Simple;
    image->preserveAspect = true;
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<std::pair<ScreenRect, ScreenRect>>{{{0, 0, 30, 30}, {50, 1820, 100, 100}}}));
    image->SetNativeSize();
    EXPECT_EQ(image->gameObject()->rectTransform.sizeDelta, (Vector2{30, 30}));
}

// On a screen of any scale a sliced picture's pieces lie on whole pixels and meet edge to edge:
// no gap opens between two of them (a seam) and none overlaps, also where an edge falls on half a
// pixel (a 44-unit bar centred at 1032 units on a 700 x 1000 window: its middle at pixel 537.5).
TEST_F(ImageTest, SlicedPiecesMeetOnWholePixelsAtAnyScale) {
    struct Case {
        int screenWidth, screenHeight;
        Vector2 position, size;  // canvas units, bottom left corner
    };
    const std::vector<Case> cases = {
        {700, 1000, {1010, 500}, {44, 294}},  {700, 1000, {1011.3f, 500.7f}, {44, 294}},
        {1200, 700, {1500, 300}, {152, 152}}, {360, 640, {77.7f, 33.3f}, {230, 184}},
        {540, 960, {100, 100}, {600, 160}},
    };
    auto* object = Box("Sliced", root, 0, 0, 10, 10);
    auto* image = object->GetComponent<Image>();
    image->sprite = MakeSprite(64, 64, {24, 24, 24, 24});
    image->type = Image::Type::Sliced;
    for (const auto& c : cases) {
        renderer.SetSize(c.screenWidth, c.screenHeight);
        object->rectTransform.anchoredPosition = c.position;
        object->rectTransform.sizeDelta = c.size;
        Frame();
        const auto drawn = Drawn();
        ASSERT_FALSE(drawn.empty());
        const auto whole = canvas->CanvasToScreen(Engine::Rect{c.position.x, c.position.y, c.size.x, c.size.y});
        float area = 0;
        for (const auto& [source, dest] : drawn) {
            for (float edge : {dest.x, dest.y, dest.x + dest.width, dest.y + dest.height})
                EXPECT_EQ(edge, std::round(edge)) << c.screenWidth << "x" << c.screenHeight << " at " << c.position.x;
            area += dest.width * dest.height;
        }
        // Edge to edge: the pieces fill the rounded rectangle exactly once.
        const float width = std::round(whole.x + whole.width) - std::round(whole.x);
        const float height = std::round(whole.y + whole.height) - std::round(whole.y);
        EXPECT_EQ(area, width * height) << c.screenWidth << "x" << c.screenHeight << " at " << c.position.x;
    }
}

TEST_F(ImageTest, ARawImageRedrawsWhenItsTextureIsApplied) {
    auto* raw = Box("Raw", root, 0, 0, 100, 100)->AddComponent<Engine::RawImage>();
    raw->texture = std::make_shared<Engine::Texture>(4, 4);
    raw->uvRect = {0, 0.5f, 0.5f, 0.5f};  // the top-left quarter
    Frame();
    ASSERT_EQ(renderer.Commands().size(), 2u) << "the box's image, then the raw image";
    EXPECT_EQ(renderer.Commands()[1].source, (ScreenRect{0, 0, 2, 2}));
    const int shown = renderer.FramesShown();
    raw->texture->SetPixel(0, 0, Color::black());
    Frame();
    EXPECT_EQ(renderer.FramesShown(), shown) << "an edit alone changes nothing on screen";
    raw->texture->Apply();
    Frame();
    EXPECT_EQ(renderer.FramesShown(), shown + 1);

    // Past the texture's edge it repeats: half of the right end, then half of the left one.
    raw->uvRect = {0.5f, 0, 1, 1};
    Frame();
    ASSERT_EQ(renderer.Commands().size(), 3u);
    EXPECT_EQ(renderer.Commands()[1].source, (ScreenRect{2, 0, 2, 4}));
    EXPECT_EQ(renderer.Commands()[1].rect, (ScreenRect{0, 1820, 50, 100}));
    EXPECT_EQ(renderer.Commands()[2].source, (ScreenRect{0, 0, 2, 4}));
    EXPECT_EQ(renderer.Commands()[2].rect, (ScreenRect{50, 1820, 50, 100}));
}

// A tiled raw image repeats its texture every tileSize units whatever its rectangle's shape: every
// whole tile is drawn square, wide or tall, scrolled or not.
TEST_F(ImageTest, ATiledRawImageKeepsItsTilesAspectOnAnyRectangle) {
    auto* object = Box("Tiled", root, 0, 0, 300, 100);
    auto* raw = object->AddComponent<Engine::RawImage>();
    raw->texture = std::make_shared<Engine::Texture>(4, 4);
    raw->tileSize = Vector2{100, 100};
    struct Case {
        Vector2 size;
        Engine::Rect uv;  // the offsets scroll; width and height are the rectangle's
        int pieces;
    };
    const std::vector<Case> cases = {
        {{300, 100}, {0, 0, 1, 1}, 3},          // wide: three tiles side by side
        {{100, 300}, {0, 0, 1, 1}, 3},          // tall: three tiles one over another
        {{300, 100}, {0.5f, 0, 1, 1}, 4},       // scrolled half a tile: halves at the ends
        {{250, 150}, {0, 0.25f, 7, 9}, 3 * 2},  // uvRect's own width and height are not used
    };
    for (const auto& c : cases) {
        object->rectTransform.sizeDelta = c.size;
        raw->uvRect = c.uv;
        EXPECT_EQ(raw->ShownUv(c.size), (Engine::Rect{c.uv.x, c.uv.y, c.size.x / 100, c.size.y / 100}));
        Frame();
        std::vector<Engine::NullRenderer::Command> pieces;
        for (const auto& command : renderer.Commands())
            if (command.kind == Kind::Texture) pieces.push_back(command);
        ASSERT_EQ(pieces.size(), static_cast<std::size_t>(c.pieces)) << c.size.x << "x" << c.size.y;
        float area = 0;
        for (const auto& p : pieces) {
            // One texel of the 4-texel tile is 25 units on both axes: no piece is stretched.
            EXPECT_FLOAT_EQ(p.rect.width / p.source.width, 25.0f) << c.size.x << "x" << c.size.y;
            EXPECT_FLOAT_EQ(p.rect.height / p.source.height, 25.0f) << c.size.x << "x" << c.size.y;
            area += p.rect.width * p.rect.height;
        }
        EXPECT_FLOAT_EQ(area, c.size.x * c.size.y) << "the pieces cover the rectangle";
    }
    // Without a tile size the uv rectangle stretches over the rectangle as before.
    raw->tileSize.reset();
    raw->uvRect = {0, 0, 1, 1};
    Frame();
    ASSERT_EQ(renderer.Commands().size(), 2u);
    EXPECT_EQ(renderer.Commands()[1].rect, (ScreenRect{0, 1770, 250, 150}));
}

TEST_F(ImageTest, TheCameraMapsScreenToWorldAndDrawsSpritesBySortingOrder) {
    auto* camObject = Engine::GameObject::Create("Camera");
    camObject->rectTransform.anchoredPosition = {10, 20};
    auto* camera = camObject->AddComponent<Engine::Camera>();
    camera->orthographicSize = 8;  // 1920 pixels show 16 units: 120 pixels per unit
    Frame();
    EXPECT_EQ(Engine::Camera::main(), camera);
    EXPECT_EQ(camera->ScreenToWorldPoint({540, 960}), (Vector2{10, 20}));
    EXPECT_EQ(camera->ScreenToWorldPoint({660, 840}), (Vector2{11, 21})) << "screen y down, world y up";
    EXPECT_EQ(camera->WorldToScreenPoint({9, 19}), (Vector2{420, 1080}));

    auto sprite = MakeSprite(100, 100);  // one unit square at 100 pixels per unit
    std::vector<Engine::SpriteRenderer*> renderers;
    for (int order : {5, -1, 5}) {
        auto* o = Engine::GameObject::Create("Sprite");
        o->rectTransform.anchoredPosition = {10, 20};
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        r->color = Color(order / 10.0f + 0.5f, 0, static_cast<float>(renderers.size()) / 4);
        renderers.push_back(r);
    }
    Frame();
    std::vector<Color> colors;
    for (const auto& c : renderer.Commands()) colors.push_back(c.color);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors, (std::vector<Color>{renderers[1]->color, renderers[0]->color, renderers[2]->color}));
    EXPECT_EQ(renderer.Commands()[0].rect, (ScreenRect{480, 900, 120, 120}));
    EXPECT_EQ(renderers[0]->WorldBounds(), (Engine::Rect{9.5f, 19.5f, 1, 1}));
}

TEST_F(ImageTest, TheSafeAreaStaysInsideTheScreen) {
    EXPECT_EQ(Engine::Screen::width(), 540) << "the fixture's screen until a frame reads the new size";
    Frame();
    EXPECT_EQ(Engine::Screen::width(), 1080);
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 0, 1080, 1920}));
    Engine::Screen::SetSafeArea(Engine::Rect{0, 100, 1080, 1700});
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 100, 1080, 1700}));
    Engine::Screen::SetSafeArea(Engine::Rect{-50, 1800, 2000, 500});
    EXPECT_EQ(Engine::Screen::safeArea(), (Engine::Rect{0, 1800, 1080, 120}));
    Engine::Screen::SetSafeArea(std::nullopt);
}

}  // namespace
