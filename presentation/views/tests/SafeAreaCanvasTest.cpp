#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Screen.h"
#include "presentation/views/ImageScaler.h"
#include "presentation/views/UICanvasExtendOverSafeArea.h"
#include "presentation/views/UICanvasSafeArea.h"

namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::Vector2;
using Quintara::UI::ExtendOverSafeAreaDirection;
using Quintara::UI::SafeAreaOffsets;
using Quintara::UI::UICanvasExtendOverSafeArea;
using Quintara::UI::UICanvasSafeArea;

// A canvas with the reference 1080 x 2340 on a screen set directly; the default screen and the
// whole-screen safe area are put back after each test.
class SafeAreaCanvasTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Screen::SetSafeArea(std::nullopt);
        Engine::Canvas::SetScreenSize(1080, 1920);
    }
    void Screen(int width, int height, std::optional<Rect> safeArea) {
        Engine::Canvas::SetScreenSize(width, height);
        Engine::Screen::SetSafeArea(safeArea);
    }
    GameObject* MakeCanvas() {
        auto* object = GameObject::Create("Canvas");
        canvas = object->AddComponent<Engine::Canvas>();
        canvas->referenceResolution = {1080, 2340};
        return object;
    }
    // Where an element shows on the screen, in pixels with the origin at the lower left (as the
    // safe area is given).
    Rect ScreenRectOf(const GameObject& object) const {
        const Rect r = *Engine::RectLayout::CanvasRectOf(object);
        const float s = canvas->ScaleFactor();
        return {r.x * s, r.y * s, r.width * s, r.height * s};
    }
    static void ExpectRect(const Rect& got, const Rect& expected) {
        EXPECT_NEAR(got.x, expected.x, 1e-3f);
        EXPECT_NEAR(got.y, expected.y, 1e-3f);
        EXPECT_NEAR(got.width, expected.width, 1e-3f);
        EXPECT_NEAR(got.height, expected.height, 1e-3f);
    }
    void Frame() { runtime.Step(Engine::Testing::kFrame); }

    Engine::Runtime runtime;
    Engine::Canvas* canvas = nullptr;
};

TEST_F(SafeAreaCanvasTest, InsetsAreTheSafeAreasWholePixelDistancesFromTheEdges) {
    struct Case {
        std::optional<Rect> safeArea;
        SafeAreaOffsets offsets;  // left, right, top, bottom
    };
    const Case cases[] = {
        {std::nullopt, {0, 0, 0, 0}},
        {Rect{0, 0, 1080, 2340}, {0, 0, 0, 0}},
        {Rect{0, 90, 1080, 2190}, {0, 0, 60, 90}},
        {Rect{40.5f, 10.5f, 1000, 2000}, {40, 40, 330, 10}},  // halves to even: 40.5, 39.5, 329.5, 10.5
        {Rect{41.5f, 11.5f, 1000, 2000}, {42, 38, 328, 12}},  // 41.5, 38.5, 328.5, 11.5
    };
    for (const Case& k : cases) {
        Screen(1080, 2340, k.safeArea);
        EXPECT_EQ(UICanvasSafeArea::GetSafeAreaOffsets(), k.offsets)
            << (k.safeArea ? std::to_string(k.safeArea->x) : std::string("whole screen"));
    }
}

TEST_F(SafeAreaCanvasTest, TheRectangleCoversExactlyTheSafeAreaAtEveryCanvasScale) {
    struct Case {
        int width, height;
        std::optional<Rect> safeArea;  // pixels, origin lower left
        Vector2 parentScale;           // of a panel between the canvas and the rectangle
    };
    const Case cases[] = {
        {1080, 2340, std::nullopt, {1, 1}},               // the whole screen: the parent, exactly
        {1080, 2340, Rect{0, 90, 1080, 2190}, {1, 1}},    // a notch above, a bar below
        {540, 1170, Rect{0, 45, 540, 1095}, {1, 1}},      // half the reference: half a pixel a unit
        {1242, 2688, Rect{0, 102, 1242, 2454}, {1, 1}},   // wider canvas than the reference
        {2340, 1080, Rect{132, 63, 2076, 1017}, {1, 1}},  // landscape, notch at the left
        {1080, 2340, Rect{20, 90, 1040, 2190}, {2, 0.5f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        Screen(k.width, k.height, k.safeArea);
        auto* root = MakeCanvas();
        auto* panel = GameObject::Create("Panel", root);
        panel->rectTransform.anchorMin = {0, 0};
        panel->rectTransform.anchorMax = {1, 1};
        panel->rectTransform.sizeDelta = {0, 0};
        panel->rectTransform.localScale = k.parentScale;
        // The panel scaled about its centre: set it so that it still covers the screen.
        panel->rectTransform.sizeDelta = {canvas->CanvasSize().x / k.parentScale.x - canvas->CanvasSize().x,
                                          canvas->CanvasSize().y / k.parentScale.y - canvas->CanvasSize().y};
        auto* object = GameObject::Create("Safe", panel);
        object->rectTransform.anchorMin = object->rectTransform.anchorMax = {0.2f, 0.7f};
        object->rectTransform.anchoredPosition = {33, -12};
        object->rectTransform.sizeDelta = {10, 10};
        auto* safe = object->AddComponent<UICanvasSafeArea>();
        Frame();
        EXPECT_EQ(object->rectTransform.anchorMin, (Vector2{0, 0}));
        EXPECT_EQ(object->rectTransform.anchorMax, (Vector2{1, 1}));
        EXPECT_EQ(object->rectTransform.pivot, (Vector2{0.5f, 0.5f}));
        ExpectRect(ScreenRectOf(*object), Engine::Screen::safeArea());
        if (!k.safeArea) {
            EXPECT_EQ(safe->offsetMin, (Vector2{0, 0}));
            EXPECT_EQ(safe->offsetMax, (Vector2{0, 0}));
            EXPECT_EQ(object->rectTransform.sizeDelta, (Vector2{0, 0}));
            EXPECT_EQ(object->rectTransform.anchoredPosition, (Vector2{0, 0}));
        }
        Engine::Destroy(root);
        Frame();
    }
}

TEST_F(SafeAreaCanvasTest, TheRectangleFollowsTheSafeAreaOnlyWithTheUpdateLoopOrWhenAsked) {
    Screen(1080, 2340, Rect{0, 90, 1080, 2190});
    auto* root = MakeCanvas();
    auto* still = GameObject::Create("Still", root);
    auto* stillArea = still->AddComponent<UICanvasSafeArea>();
    auto* following = GameObject::Create("Following", root);
    following->AddComponent<UICanvasSafeArea>()->UseUpdateLoop = true;
    // A safe area set on another object's rectangle.
    auto* other = GameObject::Create("Other", root);
    auto* holder = GameObject::Create("Holder", root)->AddComponent<UICanvasSafeArea>();
    holder->target = other;
    Frame();
    ExpectRect(ScreenRectOf(*other), Rect{0, 90, 1080, 2190});
    EXPECT_EQ(holder->gameObject()->rectTransform.sizeDelta, (Vector2{100, 100})) << "its own is left alone";

    Engine::Screen::SetSafeArea(Rect{0, 0, 1080, 2250});
    Frame();
    ExpectRect(ScreenRectOf(*following), Rect{0, 0, 1080, 2250});
    ExpectRect(ScreenRectOf(*still), Rect{0, 90, 1080, 2190});
    stillArea->UpdateCanvas();  // a screen laying itself out again
    ExpectRect(ScreenRectOf(*still), Rect{0, 0, 1080, 2250});
    EXPECT_EQ(stillArea->offsetMax, (Vector2{0, -90}));

    // Offsets given directly pull the rectangle in from the parent's edges by that many pixels.
    stillArea->ApplyOffsets({10, 20, 30, 40});
    ExpectRect(ScreenRectOf(*still), Rect{10, 40, 1050, 2270});
    EXPECT_EQ(stillArea->offsetMin, (Vector2{10, 40}));
    EXPECT_EQ(stillArea->offsetMax, (Vector2{-20, -30}));
}

TEST_F(SafeAreaCanvasTest, ExtendingGrowsTheRectangleOverOneEdgesInset) {
    Screen(1080, 2340, Rect{10, 40, 1050, 2270});  // insets: left 10, right 20, top 30, bottom 40
    struct Case {
        int direction;
        Vector2 size, position;
    };
    const Case cases[] = {
        {0, {100, 80}, {5, 27.5f}},  // Up: + top, moved by pivot y * top
        {1, {120, 50}, {10, 5}},     // Right: + right, pivot x * right
        {2, {100, 90}, {5, -25}},    // Down: + bottom, back by pivot y * bottom
        {3, {110, 50}, {2.5f, 5}},   // Left: + left, back by pivot x * left
        {7, {100, 50}, {5, 5}},      // no direction: nothing
    };
    auto* root = MakeCanvas();
    for (const Case& k : cases) {
        auto* object = GameObject::Create("Bar", root);
        object->rectTransform.pivot = {0.25f, 0.75f};
        object->rectTransform.sizeDelta = {100, 50};
        object->rectTransform.anchoredPosition = {5, 5};
        object->AddComponent<UICanvasExtendOverSafeArea>()->Direction =
            static_cast<ExtendOverSafeAreaDirection>(k.direction);
        Frame();
        Frame();
        EXPECT_EQ(object->rectTransform.sizeDelta, k.size) << k.direction;
        EXPECT_EQ(object->rectTransform.anchoredPosition, k.position) << k.direction;
    }

    // With the update loop it grows again every frame.
    auto* growing = GameObject::Create("Growing", root);
    growing->rectTransform.sizeDelta = {100, 50};
    auto* extend = growing->AddComponent<UICanvasExtendOverSafeArea>();
    extend->Direction = ExtendOverSafeAreaDirection::Down;
    extend->UseUpdateLoop = true;
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(growing->rectTransform.sizeDelta, (Vector2{100, 50 + 4 * 40})) << "once at start, then every frame";
}

TEST_F(SafeAreaCanvasTest, ABarInsideTheSafeAreaExtendedUpReachesTheScreensTop) {
    Screen(540, 1170, Rect{0, 45, 540, 1095});  // half scale; 30 pixels under the notch, 45 above the bottom
    auto* root = MakeCanvas();
    auto* safe = GameObject::Create("Safe", root);
    safe->AddComponent<UICanvasSafeArea>();
    auto* bar = GameObject::Create("TopBar", safe);
    bar->rectTransform.anchorMin = {0, 1};
    bar->rectTransform.anchorMax = {1, 1};
    bar->rectTransform.pivot = {0.5f, 1};
    bar->rectTransform.sizeDelta = {0, 200};
    bar->AddComponent<UICanvasExtendOverSafeArea>()->Direction = ExtendOverSafeAreaDirection::Up;
    Frame();
    // 200 canvas units are 100 pixels; the bar now also covers the 30 pixels of the notch.
    ExpectRect(ScreenRectOf(*bar), Rect{0, 1140 - 100, 540, 130});
}

TEST_F(SafeAreaCanvasTest, ImagesFitTheirParentKeepingTheTexturesProportions) {
    Screen(1080, 2340, std::nullopt);
    auto* root = MakeCanvas();
    struct Case {
        int textureWidth, textureHeight;
        Vector2 parent, size;
    };
    const Case cases[] = {
        {200, 100, {400, 300}, {400, 200}},  // wide: the parent's width
        {100, 200, {400, 300}, {150, 300}},  // tall: the parent's height
        {100, 100, {400, 300}, {300, 300}},  // square counts as tall
        {3, 1, {400, 301}, {400, 133}},      // 133.33
        {2, 1, {401, 300}, {401, 200}},      // 200.5: halves to even
        {2, 1, {403, 300}, {403, 202}},      // 201.5
        {1, 2, {400, 301}, {150, 301}},      // 150.5
    };
    for (const Case& k : cases) {
        auto* parent = GameObject::Create("Frame", root);
        parent->rectTransform.sizeDelta = k.parent;
        auto* image = GameObject::Create("Picture", parent)->AddComponent<Engine::Image>();
        auto texture = std::make_shared<Engine::Texture>(k.textureWidth, k.textureHeight);
        image->sprite = Engine::Sprite::Create(
            texture, {0, 0, static_cast<float>(k.textureWidth), static_cast<float>(k.textureHeight)});
        Quintara::CanvasUtility::ImageScaler::ScaleAndFitImageToParent(*image);
        EXPECT_EQ(image->rectTransform().sizeDelta, k.size) << k.textureWidth << "x" << k.textureHeight;
    }
    // Without a sprite nothing changes.
    auto* bare = GameObject::Create("Bare", root)->AddComponent<Engine::Image>();
    Quintara::CanvasUtility::ImageScaler::ScaleAndFitImageToParent(*bare);
    EXPECT_EQ(bare->rectTransform().sizeDelta, (Vector2{100, 100}));
}

}  // namespace
