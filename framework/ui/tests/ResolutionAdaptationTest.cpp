/*
 * Checks the components that fit a scene to the screen: camera size, object scale, background
 * sprite, grid cells and the choice of picture folder, along with the pixels-per-unit line. Most
 * tests set a screen size, create an object with the component, run one frame so that it starts,
 * and compare the result with a table. The screen size and the sprite manager's choice are static
 * and outlast the objects, so the order of setting the screen and running the frame matters.
 * Pictures are real PNG files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/ui/AdjustScaleByResolution.h"
#include "framework/ui/CameraResizer.h"
#include "framework/ui/ChangeSpriteByResolution.h"
#include "framework/ui/CorrectGridCellByResolution.h"
#include "framework/ui/PerfectOverride.h"
#include "framework/ui/SpriteManager.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using KVKit::ApplicationResolution;

// The frame loop on the manual clock with the screen set directly (no renderer follows it); the
// default screen is put back after each test.
class ResolutionAdaptationTest : public FrameFixture {
protected:
    // The screen size is static, so a size left behind here would reach whatever test runs next.
    void TearDown() override {
        Engine::Canvas::SetScreenSize(1080, 1920);
        FrameFixture::TearDown();
    }
    static void ScreenOf(int width, int height) { Engine::Canvas::SetScreenSize(width, height); }
    // The name is how a test recognises which sprite is being shown. At 100 pixels per unit, a
    // height of 400 pixels is 4 world units.
    static std::shared_ptr<Engine::Sprite> SpriteOf(int width, int height, const std::string& name) {
        auto sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>(width, height),
                                             {0, 0, static_cast<float>(width), static_cast<float>(height)});
        sprite->name = name;
        return sprite;
    }
};

// The size is the smaller of a fixed height limit, 2.844883, and a width limit, 1.905064 divided
// by the aspect ratio. For 1080 x 2340 the ratio is 0.4615 and the width limit 4.127639, so the
// height limit holds; for 1536 x 2048 the ratio is 0.75 and 2.540085 is smaller. The two limits
// meet at a ratio of about 0.67.
TEST_F(ResolutionAdaptationTest, TheCameraKeepsWithinTheHeightAndWidthLimits) {
    struct Case {
        int width, height;
        float size;  // the orthographic size it sets
    };
    const Case cases[] = {
        {1080, 2340, 2.844883f},  // width limit 4.127639: the height limit wins
        {1536, 2048, 2.540085f},  // width limit 1.905064 / 0.75 wins
        {1080, 1920, 2.844883f},  // width limit 3.386780
        {2048, 1536, 1.428798f},  // landscape: 1.905064 / 1.333333
        {1000, 1000, 1.905064f},
    };
    int raised = 0;
    KVKit::CameraResizer::OnCameraAdjusted.Subscribe([&] { ++raised; });
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        ScreenOf(k.width, k.height);
        auto* object = GameObject::Create("Camera");
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->orthographicSize = 5.0f;
        auto* resizer = object->AddComponent<KVKit::CameraResizer>();
        // The counter starts again for each case, so the 1 expected below is the announcement of
        // this resizer's start alone.
        raised = 0;
        Frame();
        EXPECT_NEAR(camera->orthographicSize, k.size, 1e-6f);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(KVKit::CameraResizer::instance, resizer);
        EXPECT_FLOAT_EQ(resizer->aspectRatio, static_cast<float>(k.width) / k.height);
        EXPECT_FLOAT_EQ(resizer->cameraSize, 5.0f) << "the size before the adjustment";
        // The width comes from the size before the adjustment too: 5 * 1080 / 1920 is 2.8125 for
        // the third case.
        EXPECT_FLOAT_EQ(resizer->cameraWidth, 5.0f * k.width / k.height);
        // The old resizer must be gone before the next case expects its own to be the published
        // instance; the frame completes the destruction.
        Engine::Destroy(object);
        Frame();
    }
    EXPECT_EQ(KVKit::CameraResizer::instance, nullptr) << "a destroyed resizer is not published";
}

// The count goes to 1 at the start, 2 at a repeated call that changes nothing and 3 after the
// screen has changed. It stays at 3 once the subscription has ended.
TEST_F(ResolutionAdaptationTest, AnAdjustmentFollowsTheScreenAndIsAnnouncedEvenWhenNothingChanges) {
    ScreenOf(1080, 2340);
    auto* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Engine::Camera>();
    auto* resizer = object->AddComponent<KVKit::CameraResizer>();
    int raised = 0;
    auto subscription = KVKit::CameraResizer::OnCameraAdjusted.SubscribeScoped([&] { ++raised; });
    Frame();
    EXPECT_NEAR(camera->orthographicSize, 2.844883f, 1e-6f);
    resizer->AdjustCameraSize();
    EXPECT_EQ(raised, 2) << "the same size is announced again";
    ScreenOf(1536, 2048);  // the window was resized
    // No frame runs in between: the call itself reads the new screen size. The size it remembers
    // as the earlier one is the 2.844883 of the last adjustment, not the camera's first value.
    resizer->AdjustCameraSize();
    EXPECT_NEAR(camera->orthographicSize, 2.540085f, 1e-6f);
    EXPECT_NEAR(resizer->cameraSize, 2.844883f, 1e-6f);
    EXPECT_EQ(raised, 3);
    subscription.Unsubscribe();
    resizer->AdjustCameraSize();
    EXPECT_EQ(raised, 3);

    // Without a camera on its object there is nothing to adjust and nothing is announced.
    auto* bare = GameObject::Create("NoCamera")->AddComponent<KVKit::CameraResizer>();
    // The earlier subscription has ended, so a new one is needed for an announcement to be noticed
    // at all.
    KVKit::CameraResizer::OnCameraAdjusted.Subscribe([&] { ++raised; });
    Frame();
    EXPECT_EQ(raised, 3);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "No camera on NoCamera"));
    EXPECT_EQ(bare->camera, nullptr);
}

TEST_F(ResolutionAdaptationTest, ScaleStepsOrFollowsTheScreenHeight) {
    struct Case {
        int height;
        bool linear;
        float scale;
    };
    // The stepped scale is 0.25 above 1136 pixels, 0.5 above 568 and 1 otherwise, with both bounds
    // belonging to the smaller step. The linear scale is the height divided by 2272 with no upper
    // stop: 3408 gives 1.5.
    const Case cases[] = {
        {1200, false, 0.25f}, {800, false, 0.5f}, {500, false, 1.0f}, {1137, false, 0.25f}, {1136, false, 0.5f},
        {568, false, 1.0f},   {569, false, 0.5f}, {1136, true, 0.5f}, {2272, true, 1.0f},   {3408, true, 1.5f},
    };
    for (const Case& k : cases) {
        ScreenOf(1080, k.height);
        auto* scaler = GameObject::Create("Scaled")->AddComponent<KVKit::AdjustScaleByResolution>();
        // The flag is set before the frame because the scale is worked out when the component
        // starts.
        scaler->linear = k.linear;
        Frame();
        EXPECT_EQ(scaler->rectTransform().localScale, (Vector2{k.scale, k.scale}))
            << k.height << (k.linear ? " linear" : " stepped");
    }
}

// An entry fits when its ratio of width to height is at least the screen's, equality included.
// Among those that fit, the smallest difference in height wins if it is below 2000, and the
// earlier entry wins a tie. At 540 x 1200 the ratio is 0.45 and both 1170 entries are 30 away, so
// sdTall is shown; at 1080 x 1080 only far fits, 3920 away, so the initial sprite stays.
TEST_F(ResolutionAdaptationTest, TheSpriteForTheScreenIsTheNearestInHeightAmongThoseWideEnough) {
    auto initial = SpriteOf(100, 100, "initial");
    auto hdTall = SpriteOf(100, 400, "hdTall");
    auto sdTall = SpriteOf(100, 200, "sdTall");
    auto sdCopy = SpriteOf(100, 200, "sdCopy");
    auto hdWide = SpriteOf(100, 400, "hdWide");
    auto far = SpriteOf(100, 100, "far");
    // Each entry gives a screen height, the sprite made for it and the widest ratio of width to
    // height it serves.
    const std::vector<KVKit::ImageByResolution> images = {
        {2340, hdTall, 0.45f}, {1170, sdTall, 0.45f}, {1170, sdCopy, 0.5f}, {1920, hdWide, 0.5625f}, {5000, far, 1.0f},
    };
    struct Case {
        int width, height;
        std::string shown;
        float scale;  // 2 * (2 * 5) / the shown sprite's height in world units
    };
    // The camera shows 10 units in height, and twice that is shared out over the sprite: 20 / 4 is
    // 5 for the 400-pixel sprites, 20 / 2 is 10 for sdTall and 20 / 1 is 20 for the initial one.
    const Case cases[] = {
        {1080, 2340, "hdWide", 5.0f},    // 0.4615: hdTall is too narrow; far is 2660 pixels away
        {540, 1200, "sdTall", 10.0f},    // 0.45: sdTall and its copy are 30 away; the first wins
        {900, 2000, "hdWide", 5.0f},     // 0.45: hdWide (80 away) before hdTall (340)
        {1080, 1080, "initial", 20.0f},  // 1.0: only far fits, and it is 2000 or more away
        {2000, 1000, "initial", 20.0f},  // wider than every entry: the sprite stays, and is rescaled
    };
    auto* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographicSize = 5.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        ScreenOf(k.width, k.height);
        auto* object = GameObject::Create("Background");
        // A starting scale other than 1 shows that the computed scale replaces the old one and is
        // not multiplied with it.
        object->rectTransform.localScale = {3, 3};
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        renderer->sprite = initial;
        auto* changer = object->AddComponent<KVKit::ChangeSpriteByResolution>();
        changer->images = images;
        changer->sceneCamera = camera;
        Frame();
        EXPECT_EQ(renderer->sprite->name, k.shown);
        EXPECT_EQ(object->rectTransform.localScale, (Vector2{k.scale, k.scale}));
        EXPECT_FLOAT_EQ(changer->lastAspectRatio, static_cast<float>(k.width) / k.height);
        // Equal ratios count as close, while a difference of 0.0001 is already too much.
        EXPECT_TRUE(changer->CloseEnough(0.5f, 0.5f));
        EXPECT_FALSE(changer->CloseEnough(0.5f, 0.4999f));
    }
}

// A cell side is the viewport's side times its share: 800 * 0.5 is 400 and 600 * 0.25 is 150. A
// share of 0 leaves the grid's own 70 or 90, and a share above 1 is not clamped, so 1.5 gives
// 1200, wider than the viewport.
TEST_F(ResolutionAdaptationTest, GridCellsTakeTheirShareOfTheViewport) {
    ScreenOf(1080, 1920);
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    auto* viewport = GameObject::Create("Viewport", canvasObject);
    viewport->rectTransform.sizeDelta = {800, 600};
    struct Case {
        float x, y;
        Vector2 cell;
    };
    const Case cases[] = {
        {0.5f, 0.25f, {400, 150}}, {0.0f, 0.5f, {70, 300}},  // 0 keeps the width
        {0.5f, 0.0f, {400, 90}},                             // and the height
        {0.0f, 0.0f, {70, 90}},    {1.5f, 1.0f, {1200, 600}},
    };
    for (const Case& k : cases) {
        auto* object = GameObject::Create("Grid", canvasObject);
        auto* grid = object->AddComponent<Engine::GridLayoutGroup>();
        grid->cellSize = {70, 90};
        auto* corrector = object->AddComponent<KVKit::CorrectGridCellByResolution>();
        corrector->xViewPortPercentage = k.x;
        corrector->yViewPortPercentage = k.y;
        // The viewport is assigned by hand, whereas the grid is found on the corrector's own
        // object.
        corrector->viewport = viewport;
        Frame();
        EXPECT_EQ(corrector->grid, grid);
        EXPECT_EQ(grid->cellSize, k.cell) << k.x << ", " << k.y;
    }
}

TEST_F(ResolutionAdaptationTest, TheScreenHeightChoosesThePictureSize) {
    struct Case {
        int height;
        ApplicationResolution resolution;
        float scale, inverse;
    };
    // The heights lie on both sides of the bounds: 1137 is hd and 1136 sd, 569 is sd and 568 ld.
    const Case cases[] = {
        {2340, ApplicationResolution::hd, 1.0f, 0.25f}, {1137, ApplicationResolution::hd, 1.0f, 0.25f},
        {1136, ApplicationResolution::sd, 0.5f, 0.5f},  {569, ApplicationResolution::sd, 0.5f, 0.5f},
        {568, ApplicationResolution::ld, 0.25f, 1.0f},  {240, ApplicationResolution::ld, 0.25f, 1.0f},
    };
    // This needs the statics at their first values, so a size chosen in an earlier test must not
    // carry over.
    EXPECT_EQ(KVKit::SpriteManager::currentResolution, ApplicationResolution::general);
    for (const Case& k : cases) {
        ScreenOf(1080, k.height);
        // The managers of earlier cases stay alive, but they chose their size when they started,
        // so in this frame only the new one writes the statics.
        GameObject::Create("Sprites")->AddComponent<KVKit::SpriteManager>();
        Frame();
        EXPECT_EQ(KVKit::SpriteManager::currentResolution, k.resolution) << k.height;
        EXPECT_EQ(KVKit::SpriteManager::scaleFactor(), k.scale) << k.height;
        EXPECT_EQ(KVKit::SpriteManager::inverseScaleFactor, k.inverse) << k.height;
    }
}

TEST_F(ResolutionAdaptationTest, SpritePathsNameTheirSizeFolder) {
    using M = KVKit::SpriteManager;
    struct Case {
        std::string got, expected;
    };
    // These are pure text operations and need no files or chosen size. A path without folders gets
    // the size folder in front, and CleanPath drops size folders wherever they stand, in either
    // case of letters.
    const Case cases[] = {
        {M::GetLocation("a/b/c", ApplicationResolution::sd), "a/b/SD/c"},
        {M::GetLocation("star", ApplicationResolution::hd), "HD/star"},
        {M::GetLocation("Icons/star", ApplicationResolution::ld), "Icons/LD/star"},
        {M::CleanPath("Icons/HD/star"), "Icons/star"},
        {M::CleanPath("sd/Icons/Ld/star"), "Icons/star"},
        {M::CleanPath("Icons/star"), "Icons/star"},
        {M::CleanPath("star"), "star"},
        {M::CleanPath("Icons/hd"), "Icons/"},  // a size folder last: the separator before it stays
    };
    for (const Case& k : cases) EXPECT_EQ(k.got, k.expected);
    for (const char* name : {"hd", "SD", "Ld"}) EXPECT_TRUE(M::IsVariantFolder(name)) << name;
    // The whole name has to match, so a longer name that merely contains "hd" is refused, and so
    // is "general".
    for (const char* name : {"", "hdx", "general", "h d", "xhd"}) EXPECT_FALSE(M::IsVariantFolder(name)) << name;
}

// The widths tell which file was read: 1 is the plain picture, 2 the SD one, 4 the HD one and 0
// means that nothing was loaded.
TEST_F(ResolutionAdaptationTest, SpritesLoadFromTheFolderOfThePictureSize) {
    // Three pictures of one icon, told apart by their sizes.
    Engine::Testing::TempDir dir;
    // The folders are created before the picture is saved into them. A failed assertion in here
    // leaves only this lambda, and the test itself goes on.
    auto picture = [&](const std::string& path, int width, int height) {
        std::filesystem::create_directories((dir / path).parent_path());
        Engine::PixelBuffer pixels{width, height, std::vector<std::uint32_t>(width * height, 0xFF3366CCu)};
        ASSERT_TRUE(Engine::Screenshot::SavePng(pixels, dir / path));
    };
    picture("Icons/star.png", 1, 1);
    picture("Icons/SD/star.png", 2, 1);
    picture("Icons/HD/star.png", 4, 2);
    Engine::Resources::SetRoot(dir.Path());
    auto width = [](const std::shared_ptr<Engine::Sprite>& sprite) { return sprite ? sprite->rect().width : 0.0f; };

    // General, before any sprite manager started: the path itself.
    EXPECT_EQ(width(KVKit::SpriteManager::LoadSprite("Icons/star", false)), 1.0f);
    // At general no folder is inserted, so a path that already names a size folder reads exactly
    // that file.
    EXPECT_EQ(width(KVKit::SpriteManager::LoadSprite("Icons/HD/star", false)), 4.0f);

    // A height of 1000 lies between 568 and 1136, so the manager's start selects sd.
    ScreenOf(1080, 1000);
    GameObject::Create("Sprites")->AddComponent<KVKit::SpriteManager>();
    Frame();
    ASSERT_EQ(KVKit::SpriteManager::currentResolution, ApplicationResolution::sd);
    struct Case {
        const char* path;
        bool dirty;
        float width;  // 0: nothing loads
    };
    const Case cases[] = {
        {"Icons/HD/star", true, 2.0f},  // cleaned, then the SD folder
        {"Icons/star", false, 2.0f},    {"Icons/star", true, 2.0f},
        {"Icons/HD/star", false, 0.0f},                                  // Icons/HD/SD/star does not exist
        {"Icons/moon", true, 0.0f},     {"../Icons/star", false, 0.0f},  // refused: outside the resources
    };
    for (const Case& k : cases)
        EXPECT_EQ(width(KVKit::SpriteManager::LoadSprite(k.path, k.dirty)), k.width)
            << k.path << (k.dirty ? " dirty" : "");
    // The message carries the location after the size folder was inserted, which shows that the
    // undirtied path kept its HD part.
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "No sprite resource Icons/HD/SD/star"));

    ScreenOf(1080, 2340);
    // The direct call makes the size hd at once, with no frame run before the next load.
    GameObject::Create("Sprites")->AddComponent<KVKit::SpriteManager>()->SetResolutionVariant();
    // The SD part is dropped and HD put in its place, so the 4-pixel picture is read.
    EXPECT_EQ(width(KVKit::SpriteManager::LoadSprite("Icons/SD/star", true)), 4.0f);
    EXPECT_EQ(KVKit::SpriteManager::LoadSprite("Icons/star", false)->name, "Icons/HD/star");
}

TEST(PerfectOverrideTest, ThePixelsPerUnitLieOnALineBetweenTheReferences) {
    // The two values left out keep their defaults of 100 and 200, so the line rises by 100 over 4
    // units, or 25 for each. It goes on beyond its ends: 8 gives 100 + 6 * 25 = 250, and 0 gives
    // 100 - 2 * 25 = 50.
    const KVKit::PerfectOverride line{2, 6};
    struct Case {
        float resolution, ppu;
    };
    for (const Case& k : {Case{2, 100}, Case{6, 200}, Case{4, 150}, Case{8, 250}, Case{0, 50}, Case{3, 125}})
        EXPECT_FLOAT_EQ(line.GetReferenceOrthographicSize(k.resolution), k.ppu) << k.resolution;
    // Here 15 is halfway from 10 to 20, so the result is halfway from 50 to 70.
    const KVKit::PerfectOverride custom{10, 20, 50, 70};
    EXPECT_FLOAT_EQ(custom.GetReferenceOrthographicSize(15), 60);
    // Equal references make no line: the lower value, never a division by zero.
    EXPECT_FLOAT_EQ((KVKit::PerfectOverride{4, 4}).GetReferenceOrthographicSize(9), 100);
}

}  // namespace
