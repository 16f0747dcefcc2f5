/*
 * Tests what canvases draw, at two levels. The fixture's tests run frames on a renderer that
 * records commands, and check their order, rectangles and colours, and whether a frame was shown
 * at all. The pixel tests use the software renderer and drive each frame by hand: input,
 * BeginFrame, layout, Render, reading the pixels, then EndFrame. The screen is 540 x 960, half the
 * canvas units, and its y axis runs down while the canvas's runs up, which explains most of the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::Color;
using Engine::NullRenderer;
using Engine::ScreenRect;

class UiRenderTest : public UiTest::UiFixture {};

TEST_F(UiRenderTest, CanvasesDrawParentsBeforeChildrenInSortingOrderSkippingHiddenOnes) {
    auto* panel = Box("Panel", root, 0, 0, 1080, 960);  // the lower half of the screen
    panel->GetComponent<Engine::Image>()->color = Color(1, 0, 0);
    auto* label = Engine::GameObject::Create("Label", panel);
    label->rectTransform.anchorMin = {0, 0};
    label->rectTransform.anchorMax = {1, 1};
    // Stretched over the panel and 40 units smaller each way, the label is inset by 20 units, or
    // 10 pixels, on each side.
    label->rectTransform.sizeDelta = {-40, -40};
    auto* text = label->AddComponent<Engine::Text>();
    text->text = "Quintara";
    text->fontSize = 80;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    Box("Off", panel, 0, 0, 10, 10)->SetActive(false);
    Box("Disabled", panel, 0, 0, 10, 10)->GetComponent<Engine::Image>()->SetEnabled(false);

    // A later canvas sorted below draws first.
    auto* backRoot = Engine::GameObject::Create("Back");
    // The first canvas keeps its default order, so -5 sorts this one beneath it although it was
    // created later.
    backRoot->AddComponent<Engine::Canvas>()->sortingOrder = -5;
    Box("Backdrop", backRoot, 0, 0, 1080, 1920)->GetComponent<Engine::Image>()->color = Color(0, 0, 1);

    ui.clearColor = Color(0.1f, 0.1f, 0.1f);
    Frame();
    const auto& commands = renderer.Commands();
    // The backdrop, the panel and the label make three; the inactive box and the disabled image
    // record nothing.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].color, Color(0, 0, 1));
    EXPECT_EQ(commands[0].rect, (ScreenRect{0, 0, 540, 960}));
    EXPECT_EQ(commands[1].kind, NullRenderer::Command::Kind::Rect);
    // The panel stands on the bottom edge and is 960 units high, so its top is at 960 - 480 = 480
    // pixels.
    EXPECT_EQ(commands[1].rect, (ScreenRect{0, 480, 540, 480}));
    EXPECT_EQ(commands[2].kind, NullRenderer::Command::Kind::Text);
    EXPECT_EQ(commands[2].text, "Quintara");
    // Centred in the box (10, 490, 520, 460): 8 code points of 20 pixels, one line of 50.
    EXPECT_EQ(commands[2].rect, (ScreenRect{190, 695, 160, 50}));
    EXPECT_EQ(commands[2].style.pixelSize, 40) << "80 canvas units on a half-size screen";
    EXPECT_EQ(renderer.LastClearColor(), Color(0.1f, 0.1f, 0.1f));

    // Text scales with its element.
    label->rectTransform.localScale = {1.5f, 1.5f};
    Frame();
    // The label is drawn last, and 80 units x 0.5 x 1.5 give 60 pixels.
    EXPECT_EQ(renderer.Commands().back().style.pixelSize, 60);

    // A canvas turned off draws nothing.
    root->SetActive(false);
    Frame();
    // Only the backdrop of the other canvas is left.
    EXPECT_EQ(renderer.Commands().size(), 1u);
}

TEST_F(UiRenderTest, ACanvasInsideAnotherIsPlacedByItButDrawsOnceInItsOwnOrder) {
    auto* panel = Box("Panel", root, 100, 100, 400, 400);
    auto* overlay = Box("Overlay", panel, 50, 50, 100, 100);
    overlay->GetComponent<Engine::Image>()->color = Color(1, 1, 0);
    // Having its own canvas takes the overlay out of the outer canvas's drawing, while its
    // position still follows the panel: 100 + 50 = 150 units.
    overlay->AddComponent<Engine::Canvas>()->sortingOrder = 10;
    Box("Inside", overlay, 0, 0, 10, 10)->GetComponent<Engine::Image>()->color = Color(0, 1, 1);
    // See-through: an opaque one would hide the panel, which would then not be drawn.
    Box("Later", root, 0, 0, 1080, 1920)->GetComponent<Engine::Image>()->color = Color(0, 0, 0, 0.5f);

    Frame();
    std::vector<std::pair<Color, ScreenRect>> drawn;
    for (const auto& c : renderer.Commands()) drawn.emplace_back(c.color, c.rect);
    // Four commands, not five or six: the overlay and its child must not be drawn a second time
    // with the outer canvas.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[1].first, Color(0, 0, 0, 0.5f)) << "the rest of the outer canvas first";
    // The y is 960 - (150 + 100) / 2 = 835.
    EXPECT_EQ(drawn[2], std::make_pair(Color(1, 1, 0), ScreenRect{75, 835, 50, 50}));  // (150,150) in canvas units
    // The same corner, but only 10 units high: 960 - (150 + 10) / 2 = 880.
    EXPECT_EQ(drawn[3], std::make_pair(Color(0, 1, 1), ScreenRect{75, 880, 5, 5}));
    // The point lies within all four boxes, so the first hit shows that raycasts follow the
    // drawing order from the top down.
    const auto hits = Engine::EventSystem::RaycastAll(canvas->CanvasToScreen(Engine::Vector2{155, 155}));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name, "Inside");
}

TEST_F(UiRenderTest, UnchangedFramesAreSkippedUnlessSomethingAsksForThem) {
    Box("Panel", root, 0, 0, 100, 100);
    Frame();
    const int shown = renderer.FramesShown();
    Frame();
    EXPECT_EQ(renderer.FramesShown(), shown);

    struct Overlay : NullRenderer {
        using NullRenderer::NullRenderer;
        // Overrides the skipping of unchanged frames, so both Render calls below must show one.
        bool WantsEveryFrame() const override { return true; }
    } overlay{540, 960};
    {
        // Not attached to the runtime, so it is rendered directly; the block ends its life before
        // the fixture's own system runs again.
        Engine::UiSystem other{overlay};
        other.Render();
        other.Render();
        EXPECT_EQ(overlay.FramesShown(), 2) << "a renderer with an overlay gets every frame";
    }
    ui.SetRedrawNeeded();
    Frame();
    EXPECT_EQ(renderer.FramesShown(), shown + 1);
    // No redraw is requested here: the system has to notice the new colour by itself.
    ui.clearColor = Color(1, 1, 1);
    Frame();
    EXPECT_EQ(renderer.FramesShown(), shown + 2) << "a new clear colour";
}

TEST(UiPixelsTest, AnImageShowsItsColourAndTextLightsPixelsOffScreen) {
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"ui", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    auto* root = Engine::GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Engine::Canvas>();

    auto* image = Engine::GameObject::Create("Image", root);
    image->rectTransform.anchorMin = image->rectTransform.anchorMax = {0.5f, 0.5f};
    image->rectTransform.sizeDelta = {400, 200};  // 200x100 pixels in the middle
    image->AddComponent<Engine::Image>()->color = Engine::ColorFromBytes(0, 200, 0);

    auto* label = Engine::GameObject::Create("Label", root);
    label->rectTransform.anchorMin = {0, 1};
    label->rectTransform.anchorMax = {1, 1};
    label->rectTransform.pivot = {0.5f, 1};
    label->rectTransform.sizeDelta = {0, 300};  // the top 150 pixels
    auto* text = label->AddComponent<Engine::Text>();
    text->text = "Quintara";
    text->fontSize = 120;
    text->color = Color::white();
    text->alignment = Engine::TextAnchor::MiddleCenter;

    ui.ProcessInput();
    renderer.BeginFrame(Color::black());
    canvas->UpdateLayout();
    canvas->Render(renderer);
    // Read while the frame is still open, before EndFrame.
    const auto frame = renderer.ReadPixels();
    renderer.EndFrame();

    ASSERT_EQ(frame.width, 540);
    EXPECT_EQ(frame.At(270, 480), 0xFF00C800u);
    // The image spans x 170 to 370 and y 430 to 530, so this point is just inside its corner and
    // the next one just outside. The values hold alpha, red, green and blue, and 0xC8 is 200.
    EXPECT_EQ(frame.At(171, 431), 0xFF00C800u);
    EXPECT_EQ(frame.At(169, 429), 0xFF000000u);
    // Counts only fully white pixels, so softened glyph edges are left out. The label's box ends
    // at row 150, and white below it would mean text drawn outside.
    int bright = 0, brightBelow = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if ((frame.At(x, y) & 0xFFFFFF) == 0xFFFFFF) (y < 150 ? bright : brightBelow)++;
    EXPECT_GT(bright, 300);
    EXPECT_EQ(brightBelow, 0);
}

// A red sprite of an atlas, a blue half of it and a plain green box, drawn side by side in
// the default and the grayscale material: the grey ones show each pixel at its luminance, and
// switching back shows the colours again.
TEST(UiPixelsTest, TheGrayscaleMaterialGreysSpritesAndPlainColoursAndCanBeTakenOff) {
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"ui", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    auto* root = Engine::GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Engine::Canvas>();

    // A 4x2 atlas: red on the left half, blue on the right; the sprite is the blue half.
    auto atlas = std::make_shared<Engine::Texture>(4, 2, Color(1, 0, 0));
    for (int x = 2; x < 4; ++x)
        for (int y = 0; y < 2; ++y) atlas->SetPixel(x, y, Color(0, 0, 1));
    atlas->Apply();
    // Point sampling takes single texels, so the red half cannot bleed into the blue sprite at
    // their shared edge.
    atlas->filterMode = Engine::FilterMode::Point;
    auto blue = Engine::Sprite::Create(atlas, {2, 0, 2, 2});
    auto red = Engine::Sprite::Create(atlas, {0, 0, 2, 2});

    // The offset is from the centre in canvas units: -300 puts the middle at 540 - 300 = 240
    // units, or 120 pixels, which is where draw() samples it.
    auto place = [&](const char* name, float x) {
        auto* object = Engine::GameObject::Create(name, root);
        object->rectTransform.anchorMin = object->rectTransform.anchorMax = {0.5f, 0.5f};
        object->rectTransform.anchoredPosition = {x, 0};
        object->rectTransform.sizeDelta = {200, 200};  // 100x100 pixels
        return object->AddComponent<Engine::Image>();
    };
    auto* redImage = place("Red", -300);
    redImage->sprite = red;
    auto* blueImage = place("Blue", 0);
    blueImage->sprite = blue;
    auto* green = place("Green", 300);
    // It has no sprite, so the material is also tested on a plain coloured box.
    green->color = Color(0, 1, 0, 1);

    auto draw = [&] {
        ui.ProcessInput();
        renderer.BeginFrame(Color::black());
        canvas->UpdateLayout();
        canvas->Render(renderer);
        auto frame = renderer.ReadPixels();
        renderer.EndFrame();
        return std::vector<std::uint32_t>{frame.At(120, 480), frame.At(270, 480), frame.At(420, 480)};
    };
    EXPECT_EQ(draw(), (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}));

    for (auto* image : {redImage, blueImage, green}) image->material = Engine::Material::Grayscale();
    // Luminance 0.299 red, 0.114 blue, 0.587 green: 76, 29 and 150 of 255.
    EXPECT_EQ(draw(), (std::vector<std::uint32_t>{0xFF4C4C4Cu, 0xFF1D1D1Du, 0xFF969696u}));

    // A null material means the default one. The colours return in full, so the grey was applied
    // while drawing and not written into the atlas.
    for (auto* image : {redImage, blueImage, green}) image->material = nullptr;
    EXPECT_EQ(draw(), (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}));
}

}  // namespace
