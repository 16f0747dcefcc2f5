#include "puzzle/hud/NonogramBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using Quintara::Nonogram::NonogramBackground;

constexpr double kNothing = 1e299;  // FrameWantedAt() above this: no time was asked for
constexpr float kTexel = 1.0f / 64.0f;

// The backdrop alone on a canvas, on a loop with no UI system: what it asks for is all there is.
class BackdropDriftTest : public ::testing::Test {
protected:
    BackdropDriftTest() {
        Engine::Canvas::SetScreenSize(540, 960);
        auto* root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        auto* object = Engine::GameObject::Create("Background", root);
        image = object->AddComponent<Engine::RawImage>();
        background = object->AddComponent<NonogramBackground>();
        background->image = Engine::Ref<Engine::RawImage>(image);
        background->SetBackgroundSprite(std::make_shared<Engine::Texture>(64, 64, Engine::Color::white()));
    }
    // The real-clock wait asked for, or a negative value when none was.
    double AskedIn() const {
        const double at = runtime.FrameWantedAt();
        return at > kNothing ? -1.0 : at - Engine::Time::realtimeSinceStartup;
    }

    Engine::Runtime runtime;
    Engine::RawImage* image = nullptr;
    NonogramBackground* background = nullptr;
};

TEST_F(BackdropDriftTest, AsksForTheTimeOfItsNextTexelStepAndNothingElse) {
    struct Case {
        const char* name;
        Engine::Vector2 rate;  // texture sizes a second; 64 texels each
        bool inverted;
        float timeScale;
        double askedIn;  // after a first frame of 0.1 s; negative: nothing
        Engine::Vector2 uv, uvAtTheStep;
    };
    // x drifts 6.4 texels a second and y 3.2: after 0.1 s x is 0.64 texels on, its next step
    // 0.36 texels (0.05625 s) away; y's is 0.68 texels (0.2125 s) away.
    const Case cases[] = {
        {"down and left", {-0.1f, 0.05f}, false, 1.0f, 0.05625, {-kTexel, 0}, {-2 * kTexel, 0}},
        {"the cross's way", {-0.1f, 0.05f}, true, 1.0f, 0.05625, {0, -kTexel}, {kTexel, -kTexel}},
        {"one axis", {0.0f, 0.05f}, false, 1.0f, 0.2125, {0, 0}, {0, kTexel}},
        // Half the speed: 0.32 texels on after 0.1 s, 0.68 to go at 3.2 texels a real second.
        {"slowed time", {-0.1f, 0.05f}, false, 0.5f, 0.2125, {-kTexel, 0}, {-2 * kTexel, 0}},
        {"standing still", {0.0f, 0.0f}, false, 1.0f, -1.0, {0, 0}, {0, 0}},
        {"stopped time", {-0.1f, 0.05f}, false, 0.0f, -1.0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = Engine::GameObject::Create("Backdrop");
        auto* raw = object->AddComponent<Engine::RawImage>();
        auto* drift = object->AddComponent<NonogramBackground>();
        drift->image = Engine::Ref<Engine::RawImage>(raw);
        drift->SetBackgroundSprite(std::make_shared<Engine::Texture>(64, 64, Engine::Color::white()));
        drift->uvAnimationRate = c.rate;
        drift->InvertedScrolling = c.inverted;
        background->uvAnimationRate = {0, 0};  // the fixture's backdrop keeps out of it
        Engine::Time::timeScale = c.timeScale;
        runtime.Step(0.1);
        EXPECT_FALSE(runtime.FrameRequested()) << "a drift by whole texels never asks for the frame rate";
        EXPECT_EQ(raw->uvRect.x, c.uv.x);
        EXPECT_EQ(raw->uvRect.y, c.uv.y);
        if (c.askedIn < 0) {
            EXPECT_LT(AskedIn(), 0.0);
        } else {
            EXPECT_NEAR(AskedIn(), c.askedIn, 0.002);
            runtime.Step(AskedIn());
            EXPECT_EQ(raw->uvRect.x, c.uvAtTheStep.x) << "the frame asked for shows the step";
            EXPECT_EQ(raw->uvRect.y, c.uvAtTheStep.y);
        }
        Engine::Destroy(object);
        Engine::Time::timeScale = 1.0f;
        runtime.Step(0.0);
    }
}

TEST_F(BackdropDriftTest, ATileDrawnSmallerThanItsTexelsStepsByScreenPixels) {
    struct Case {
        const char* name;
        int screenWidth, screenHeight;  // the canvas's reference is 1080 x 1920
        float steps;                    // of a 64-unit tile of 64 texels
    };
    const Case cases[] = {
        {"half size: 32 pixels a tile", 540, 960, 32.0f},
        {"full size: its 64 texels", 1080, 1920, 64.0f},
        {"larger: still its texels", 2160, 3840, 64.0f},
    };
    background->uvAnimationRate = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Canvas::SetScreenSize(c.screenWidth, c.screenHeight);
        auto* root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>()->referenceResolution = {1080, 1920};
        auto* object = Engine::GameObject::Create("Backdrop", root);
        auto* raw = object->AddComponent<Engine::RawImage>();
        raw->tileSize = Engine::Vector2{64, 64};
        auto* drift = object->AddComponent<NonogramBackground>();
        drift->image = Engine::Ref<Engine::RawImage>(raw);
        drift->SetBackgroundSprite(std::make_shared<Engine::Texture>(64, 64, Engine::Color::white()));
        drift->uvAnimationRate = {0.0f, 0.1f};  // 6.4 texels a second
        runtime.Step(0.1);
        // 0.1 s on: 0.64 steps of 6.4 a second (texels) or 0.32 of 3.2 (pixels): the next step is
        // 0.36 / 6.4 or 0.68 / 3.2 s away.
        const double perSecond = 0.1 * c.steps;
        const double onTheWay = 0.1 * perSecond;
        EXPECT_NEAR(AskedIn(), (1.0 - onTheWay) / perSecond, 0.002);
        runtime.Step(AskedIn());
        EXPECT_FLOAT_EQ(raw->uvRect.y, 1.0f / c.steps) << "one step of the screen's size";
        Engine::Destroy(root);
        runtime.Step(0.0);
    }
    Engine::Canvas::SetScreenSize(540, 960);
}

TEST_F(BackdropDriftTest, WokenOnlyAtItsStepsItDriftsAsFarAsFrameByFrame) {
    background->uvAnimationRate = {-0.1f, 0.05f};
    // A twin stepped at 60 frames a second.
    auto* object = Engine::GameObject::Create("Twin");
    auto* twinImage = object->AddComponent<Engine::RawImage>();
    auto* twin = object->AddComponent<NonogramBackground>();
    twin->image = Engine::Ref<Engine::RawImage>(twinImage);
    twin->SetBackgroundSprite(std::make_shared<Engine::Texture>(64, 64, Engine::Color::white()));
    twin->uvAnimationRate = background->uvAnimationRate;
    twin->SetEnabled(false);

    // 4.3 s: x 27.52 texels on, y 13.76, clear of a step either way.
    const double end = 4.3;
    int frames = 0;
    for (double t = 0; t < end - 1e-9; ++frames) {
        const double wait = frames == 0 ? 1.0 / 60.0 : AskedIn();
        ASSERT_GT(wait, 0.0) << "frame " << frames;
        const double dt = std::min(wait, end - t);
        runtime.Step(dt);
        t += dt;
    }
    // 27 steps of x (each of y's 13 falls on one of them), the first frame and the last, short one.
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 31) << "about one frame per texel step";
    const Engine::Vector2 woken{image->uvRect.x, image->uvRect.y};
    EXPECT_EQ(woken.x, -28 * kTexel);
    EXPECT_EQ(woken.y, 13 * kTexel);

    background->SetEnabled(false);
    twin->SetEnabled(true);
    for (int i = 0; i < 258; ++i) runtime.Step(1.0 / 60.0);
    EXPECT_EQ(twinImage->uvRect.x, woken.x);
    EXPECT_EQ(twinImage->uvRect.y, woken.y);
}

// The real level screen under a full-screen sheet on a canvas above it, drawn in pixels so that
// the UI system knows what is opaque.
class CoveredBackdropTest : public LevelScreenTesting::LevelScreenTestOn<Engine::SdlRenderer> {};

TEST_F(CoveredBackdropTest, UnderAFullScreenSheetTheBackdropNeitherMovesNorAsksAndResumesWhereItWas) {
    OpenLevel();
    auto* backdrop = Engine::FindObjectOfType<NonogramBackground>();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(backdrop->image.Get(), nullptr);
    backdrop->uvAnimationRate = {-0.1f, -0.1f};  // quicker than the game's, to see it move
    auto uv = [&] { return Engine::Vector2{backdrop->image->uvRect.x, backdrop->image->uvRect.y}; };
    const Engine::Canvas* own = Engine::Canvas::Of(*backdrop->gameObject());
    ASSERT_NE(own, nullptr);
    Frames(30);
    EXPECT_FALSE(own->IsCovered());
    const Engine::Vector2 moving = uv();
    Frames(30);
    EXPECT_NE(uv(), moving) << "it drifts while it shows";

    auto* cover = Engine::GameObject::Create("Cover");
    cover->AddComponent<Engine::Canvas>()->sortingOrder = 100;
    auto* sheet = Engine::GameObject::Create("Sheet", cover);
    sheet->rectTransform.anchorMin = {0, 0};
    sheet->rectTransform.anchorMax = {1, 1};
    sheet->rectTransform.sizeDelta = {0, 0};
    sheet->AddComponent<Engine::Image>()->color = Engine::Color(0.2f, 0.3f, 0.4f);
    Frames(2);
    ASSERT_TRUE(own->IsCovered());
    const Engine::Vector2 rested = uv();
    for (double dt : {1.0 / 60.0, 0.25, 0.25, 1.0, 2.5}) {
        runtime.Step(dt);
        EXPECT_EQ(uv(), rested) << "moved under the sheet after a frame of " << dt;
        EXPECT_GT(runtime.FrameWantedAt(), kNothing) << "asked for a time under the sheet";
    }

    Engine::Destroy(cover);
    ASSERT_TRUE(runtime.RunUntil([&] { return !own->IsCovered(); }, 5, Engine::Testing::kFrame));
    runtime.Step(Engine::Testing::kFrame);
    const Engine::Vector2 resumed = uv();
    // A frame's drift since it showed again (well under a texel), not the seconds spent covered.
    const float texel = 1.0f / static_cast<float>(backdrop->Picture()->Width());
    EXPECT_LE(std::abs(resumed.x - rested.x), 1.01f * texel);
    EXPECT_LE(std::abs(resumed.y - rested.y), 1.01f * texel);
    Frames(60);
    EXPECT_NE(uv(), resumed) << "and it drifts on";
}

}  // namespace
