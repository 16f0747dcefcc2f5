/*
 * Checks the arithmetic that turns anchors, pivot, position, size and scale into a canvas
 * rectangle, and the canvas's own scaling to the screen. The first two tests work on bare
 * RectTransform values under a root space, without objects. The later ones create a Runtime first
 * and then game objects with a Canvas, to cover nested parents and the conversion between canvas
 * and screen points. Canvas y goes up, so a rectangle's y is its bottom edge.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/RectLayout.h"

namespace {

using Engine::LayoutSpace;
using Engine::Rect;
using Engine::RectLayout;
using Engine::RectTransform;
using Engine::Vector2;

struct LayoutCase {
    const char* name;
    RectTransform t;
    Rect expected;  // in canvas units
};

RectTransform Make(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size,
                   Vector2 scale = {1, 1}) {
    RectTransform t;
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.pivot = pivot;
    t.anchoredPosition = pos;
    t.sizeDelta = size;
    t.localScale = scale;
    return t;
}

// EXPECT_FLOAT_EQ allows only a few units in the last place, so expected values must be worked out
// in full and not rounded.
void ExpectRect(const Rect& actual, const Rect& expected, const char* name) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << name;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << name;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << name;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << name;
}

TEST(RectLayoutTest, AnchorsPivotPositionSizeAndScaleUnderAParent) {
    const LayoutSpace parent = RectLayout::Root({1000, 2000});
    // For "top-right" the pivot sits at (1000 - 10, 2000 - 20) = (990, 1980), and as it is the
    // element's own top-right corner, the rectangle starts at (940, 1920). "stretched, offset" is
    // the inset rectangle (10, 20) moved by (5, -5). Scaling keeps the pivot in place, so the
    // centred box grows both ways to 200 units. When mirrored, the box lies to the left of its
    // pivot at 100, and the width is still reported as a positive 50.
    const std::vector<LayoutCase> cases = {
        {"centred", Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}), {450, 950, 100, 100}},
        {"stretched", Make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), {0, 0, 1000, 2000}},
        {"stretched with insets", Make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}), {10, 20, 980, 1960}},
        {"stretched, offset", Make({0, 0}, {1, 1}, {.5f, .5f}, {5, -5}, {-20, -40}), {15, 15, 980, 1960}},
        {"bottom-left", Make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}), {10, 20, 50, 60}},
        {"top-right", Make({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 60}), {940, 1920, 50, 60}},
        {"pivot top-left at centre", Make({.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}), {500, 900, 100, 100}},
        {"stretched across the top", Make({0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}), {0, 1800, 1000, 200}},
        {"scaled about a centred pivot",
         Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {2, 2}),
         {400, 900, 200, 200}},
        {"scaled about a corner pivot",
         Make({0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}, {.5f, .5f}),
         {100, 100, 100, 100}},
        {"mirrored", Make({0, 0}, {0, 0}, {0, 0}, {100, 0}, {50, 10}, {-1, 1}), {50, 0, 50, 10}},
    };
    for (const auto& c : cases) ExpectRect(RectLayout::Child(parent, c.t).CanvasRect(), c.expected, c.name);
}

TEST(RectLayoutTest, AnchoredByEdgesAnElementKeepsItsInsetsWhenTheParentGrows) {
    using Engine::Insets;
    using Engine::RectAnchors;
    using Engine::TextAnchor;
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*place)(RectTransform&);
        Rect narrow;  // in a 1000x2000 parent
        Rect wide;    // in a 1600x2400 parent
    };
    // The strip along the top starts at 2000 - 30 - 150 = 1820 and is 1000 - 20 - 20 = 960 wide;
    // under the larger parent only the parent's size in these sums changes. The strip across the
    // middle is centred in what its insets leave: 2000 - 40 = 1960, half of it is 980, less half
    // its height gives 930. A pinned offset points right and up, so a distance down from the top
    // is negative: 2000 - 200 - 50 = 1750.
    const std::vector<Case> cases = {
        {"filled", [](RectTransform& t) { RectAnchors::Fill(t); }, {0, 0, 1000, 2000}, {0, 0, 1600, 2400}},
        {"filled under a bar",
         [](RectTransform& t) { RectAnchors::Fill(t, {.left = 10, .right = 30, .top = 200, .bottom = 40}); },
         {10, 40, 960, 1760},
         {10, 40, 1560, 2160}},
        {"a strip along the top",
         [](RectTransform& t) {
             RectAnchors::FillWidth(t, TextAnchor::UpperCenter, 150, {.left = 20, .right = 20, .top = 30});
         },
         {20, 1820, 960, 150},
         {20, 2220, 1560, 150}},
        {"a strip along the bottom",
         [](RectTransform& t) { RectAnchors::FillWidth(t, TextAnchor::LowerLeft, 100, {.right = 50, .bottom = 10}); },
         {0, 10, 950, 100},
         {0, 10, 1550, 100}},
        {"a strip across the middle",
         [](RectTransform& t) { RectAnchors::FillWidth(t, TextAnchor::MiddleCenter, 100, {.top = 40}); },
         {0, 930, 1000, 100},
         {0, 1130, 1600, 100}},
        {"pinned to the top-left corner",
         [](RectTransform& t) {
             RectAnchors::Pin(t, TextAnchor::UpperLeft, {100, 50}, {24, -200});
         },
         {24, 1750, 100, 50},
         {24, 2150, 100, 50}},
        {"pinned to the bottom-right corner",
         [](RectTransform& t) {
             RectAnchors::Pin(t, TextAnchor::LowerRight, {200, 176}, {-40, 52});
         },
         {760, 52, 200, 176},
         {1360, 52, 200, 176}},
        {"pinned to the middle of the left edge",
         [](RectTransform& t) {
             RectAnchors::Pin(t, TextAnchor::MiddleLeft, {100, 100}, {0, 10});
         },
         {0, 960, 100, 100},
         {0, 1160, 100, 100}},
        {"pinned to the centre",
         [](RectTransform& t) {
             RectAnchors::Pin(t, TextAnchor::MiddleCenter, {100, 100});
         },
         {450, 950, 100, 100},
         {750, 1150, 100, 100}},
    };
    for (const auto& c : cases) {
        // Every field but the scale starts with an odd value, so one that a helper failed to set
        // would shift the rectangle. The transform is placed once and measured under both parents,
        // so the second result comes from the anchors alone.
        RectTransform t = Make({.3f, .7f}, {.2f, .9f}, {.1f, .4f}, {123, -45}, {6, 7}, {1, 1});  // overwritten
        c.place(t);
        ExpectRect(RectLayout::Child(RectLayout::Root({1000, 2000}), t).CanvasRect(), c.narrow, c.name);
        ExpectRect(RectLayout::Child(RectLayout::Root({1600, 2400}), t).CanvasRect(), c.wide, c.name);
    }
}

TEST(RectLayoutTest, ChildrenFollowTheirParentsScaleAndPosition) {
    Engine::Runtime runtime;
    // The screen and the reference resolution set below are equal, so the canvas is 1000x2000
    // units at a scale of 1.
    Engine::Canvas::SetScreenSize(1000, 2000);
    auto* root = Engine::GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->referenceResolution = {1000, 2000};

    // A 200x100 panel in the middle, scaled twice about its centre: it covers (300,900)-(700,1100).
    auto* panel = Engine::GameObject::Create("Panel", root);
    panel->rectTransform = Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {2, 2});
    // A 20x10 badge in the panel's top-right corner, doubled with it.
    auto* badge = Engine::GameObject::Create("Badge", panel);
    // The size is in the panel's units: doubled it is 40x20, and it hangs from the panel's corner
    // at (700, 1100), so it starts at (660, 1080).
    badge->rectTransform = Make({1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10});
    // Half of the badge's size, at its centre.
    auto* dot = Engine::GameObject::Create("Dot", badge);
    // The anchors span the middle half of the badge and the size adds nothing, so the dot is 10x5
    // in local units. Both parents' effect shows in the result: 20x10 at (660 + 10, 1080 + 5).
    dot->rectTransform = Make({.25f, .25f}, {.75f, .75f}, {.5f, .5f}, {0, 0}, {0, 0});

    ExpectRect(*RectLayout::CanvasRectOf(*panel), {300, 900, 400, 200}, "panel");
    ExpectRect(*RectLayout::CanvasRectOf(*badge), {660, 1080, 40, 20}, "badge");
    ExpectRect(*RectLayout::CanvasRectOf(*dot), {670, 1085, 20, 10}, "dot");
    const auto space = RectLayout::SpaceOf(*badge);
    // A point converted into the badge's doubled space and back must return unchanged, which holds
    // only if the two conversions are exact inverses.
    const Vector2 local = space->FromCanvas({680, 1090});
    EXPECT_FLOAT_EQ(space->ToCanvas(local).x, 680);
    EXPECT_FLOAT_EQ(space->ToCanvas(local).y, 1090);

    auto* loose = Engine::GameObject::Create("NoCanvas");
    // Without a canvas above it an object has no canvas rectangle, and callers get an empty
    // optional to test before use.
    EXPECT_FALSE(RectLayout::CanvasRectOf(*loose).has_value());
}

TEST(CanvasTest, ScalesTheReferenceResolutionToShowAllOfIt) {
    Engine::Runtime runtime;
    auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    struct Case {
        int w, h;
        float scale;
        Vector2 size;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the screen
    // divided by it. For 1080x1080 that is min(1, 0.5625), giving 1080 / 0.5625 = 1920 units each
    // way. Taking the larger ratio would push part of the reference area off the screen.
    const std::vector<Case> cases = {
        {540, 960, 0.5f, {1080, 1920}},  // the default window: exactly half
        {1080, 1920, 1.0f, {1080, 1920}},
        {1080, 1080, 0.5625f, {1920, 1920}},  // square: the height decides, the width gets room
        {2160, 1920, 1.0f, {2160, 1920}},     // wide
    };
    for (const auto& c : cases) {
        // The screen size is shared by all canvases through a static call, and the existing canvas
        // answers with the new values without a frame in between.
        Engine::Canvas::SetScreenSize(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(canvas->CanvasSize().x, c.size.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(canvas->CanvasSize().y, c.size.y) << c.w << "x" << c.h;
    }

    // Canvas y goes up from the bottom, screen y down from the top.
    Engine::Canvas::SetScreenSize(540, 960);
    EXPECT_EQ(canvas->CanvasToScreen(Vector2{0, 0}), (Vector2{0, 960}));
    EXPECT_EQ(canvas->CanvasToScreen(Vector2{1080, 1920}), (Vector2{540, 0}));
    EXPECT_EQ(canvas->ScreenToCanvas(Vector2{135, 240}), (Vector2{270, 1440}));
    // Turning y over makes the rectangle's top edge its screen origin: the top is at 200 + 400 =
    // 600, so y = (1920 - 600) / 2 = 660, and the size is simply halved.
    EXPECT_EQ(canvas->CanvasToScreen(Rect{100, 200, 300, 400}), (Engine::ScreenRect{50, 660, 150, 200}));
}

}  // namespace
