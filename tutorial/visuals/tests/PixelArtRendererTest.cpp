#include "tutorial/visuals/PixelArtRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "tutorial/visuals/PixelArtPicture.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Quintara::Tutorial::PixelArtRenderer;
using VisualsTesting::VisualsTest;

// Three of the six pixels are set; the count of 3 that the tests expect rests on the others
// staying clear.
std::shared_ptr<Engine::Texture> Picture() {
    auto texture = std::make_shared<Engine::Texture>(3, 2);
    texture->SetPixel(0, 0, Engine::Color{1, 0, 0, 1});
    texture->SetPixel(2, 0, Engine::Color{0, 1, 0, 1});
    texture->SetPixel(1, 1, Engine::Color{0, 0, 1, 1});
    texture->Apply();
    return texture;
}

class PixelArtRendererTest : public VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        art = &PixelArtRenderer::Create(BareCanvas(), Picture());
        Frame();
    }
    std::string State() { return art->pixelArtAnimator->GetCurrentAnimatorStateInfo(0).name; }
    PixelArtRenderer* art = nullptr;
};

TEST_F(PixelArtRendererTest, DrawRevealsEveryPaintedPixelAndThePictureStays) {
    EXPECT_FALSE(art->gameObject()->activeSelf());
    EXPECT_EQ(art->picture->PixelCount(), 3) << "the clear pixel is no square";
    art->Draw();
    EXPECT_TRUE(art->gameObject()->activeSelf());
    Seconds(1.0);
    EXPECT_GT(art->picture->revealed, 0.0f);
    EXPECT_LT(art->picture->revealed, 3.0f);
    Seconds(3.0);
    EXPECT_FLOAT_EQ(art->picture->revealed, 3.0f);
    EXPECT_EQ(State(), PixelArtRenderer::IdleState);
}

// A picture scaled up by whole blocks (as the content build makes them) is drawn by its cells:
// one square a cell, not one a texture pixel, which would lay the squares' gaps over it as a mesh.
TEST_F(PixelArtRendererTest, APictureScaledByWholeBlocksIsDrawnByItsCells) {
    auto scaled = [](int scale) {
        const auto cells = Picture();
        auto texture = std::make_shared<Engine::Texture>(3 * scale, 2 * scale);
        for (int y = 0; y < 2 * scale; ++y)
            for (int x = 0; x < 3 * scale; ++x) texture->SetPixel(x, y, cells->GetPixel(x / scale, y / scale));
        texture->Apply();
        return texture;
    };
    struct Case {
        const char* name;
        std::shared_ptr<Engine::Texture> texture;
        int squares;
    };
    auto broken = scaled(4);
    broken->SetPixel(5, 1, Engine::Color{1, 1, 1, 1});  // a pixel in a clear block: drawn pixel by pixel
    broken->Apply();
    for (const Case& c : {Case{"cells", Picture(), 3}, Case{"scaled by 4", scaled(4), 3},
                          Case{"scaled by 5", scaled(5), 3}, Case{"not in blocks", broken, 3 * 16 + 1}}) {
        SCOPED_TRACE(c.name);
        art->picture->SetPicture(c.texture);
        EXPECT_EQ(art->picture->PixelCount(), c.squares);
    }
    // A picture from a PNG, as the content's are: its squares are read, and the PNG's pixels are
    // not kept in memory for them.
    const auto cells = scaled(4);
    const Engine::PixelBuffer buffer{cells->Width(), cells->Height(), cells->AppliedPixels()};
    const auto file = std::filesystem::path(::testing::TempDir()) / "pixel-art-picture.png";
    ASSERT_TRUE(Engine::Screenshot::SavePng(buffer, file));
    const auto png = Engine::Texture::LoadPng(file);
    ASSERT_NE(png, nullptr);
    art->picture->SetPicture(png);
    EXPECT_EQ(art->picture->PixelCount(), 3);
    EXPECT_FALSE(png->PixelsResident());
    std::filesystem::remove(file);
}

// The screen redraws only what changed: a new picture of the same size and number of squares,
// only coloured otherwise, must still count as a change, so the frame shows it as a whole frame
// would. (A picture standing still: the renderer's breathing would redraw it every frame anyway.)
TEST_F(PixelArtRendererTest, AnotherPictureOfTheSameShapeIsDrawnAsAWholeFrameDrawsIt) {
    auto* object = Engine::GameObject::Create("Still", art->gameObject()->parent());
    object->rectTransform.anchorMin = object->rectTransform.anchorMax = {0.5f, 0.5f};
    object->rectTransform.sizeDelta = {300, 200};
    auto* still = object->AddComponent<Quintara::Tutorial::PixelArtPicture>();
    still->SetPicture(Picture());
    still->revealed = 3.0f;
    Frames(3);
    ASSERT_FALSE(ui.LastFrameStats().drawn) << "nothing moves";
    const auto before = renderer.ReadPixels();
    auto recoloured = std::make_shared<Engine::Texture>(3, 2);
    recoloured->SetPixel(0, 0, Engine::Color{0, 0, 0, 1});
    recoloured->SetPixel(2, 0, Engine::Color{1, 1, 0, 1});
    recoloured->SetPixel(1, 1, Engine::Color{1, 0, 1, 1});
    recoloured->Apply();
    still->SetPicture(recoloured);
    ASSERT_EQ(still->PixelCount(), 3);
    Frame();
    const auto shown = renderer.ReadPixels();
    ui.SetRedrawNeeded();
    Frame();
    const auto whole = renderer.ReadPixels();
    ASSERT_EQ(shown.pixels.size(), whole.pixels.size());
    EXPECT_NE(before.pixels, whole.pixels) << "the squares changed colour";
    EXPECT_TRUE(shown.pixels == whole.pixels) << "the frame after the change left the old squares";
}

TEST_F(PixelArtRendererTest, CloseEndsOnlyOnceTheDismissHasPlayedToItsEnd) {
    const struct {
        const char* what;
        double drawnFor;
    } cases[] = {{"while drawing", 1.0}, {"from the finished picture, a loop long past its first end", 8.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same renderer, so the second also shows that a closed picture can be
        // drawn again.
        art->Draw();
        Seconds(c.drawnFor);
        auto closed = art->Close();
        EXPECT_FALSE(closed.IsCompleted()) << "the dismiss has not played yet";
        bool sawDismiss = false;
        int frames = 0;
        for (; frames < 120 && !closed.IsCompleted(); ++frames) {
            Frame();
            // The frame that completes the close also hides the object, so these checks apply to
            // the frames before it.
            if (!closed.IsCompleted()) {
                EXPECT_TRUE(art->gameObject()->activeSelf());
                sawDismiss |= State() == PixelArtRenderer::DismissState;
            }
        }
        EXPECT_TRUE(closed.IsCompletedSuccessfully());
        EXPECT_TRUE(sawDismiss);
        // 0.5 s at 60 frames a second is 30 frames, so a close that finished on the loop's old
        // progress would fail here.
        EXPECT_GE(frames, 30) << "the half-second dismiss played out";
        EXPECT_FALSE(art->gameObject()->activeSelf());
    }
}

TEST_F(PixelArtRendererTest, ClosingAPictureThatIsNotShowingEndsAtOnce) {
    auto closed = art->Close();
    EXPECT_TRUE(closed.IsCompletedSuccessfully());
    EXPECT_FALSE(art->gameObject()->activeSelf());
}

}  // namespace
