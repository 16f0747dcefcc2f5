/*
 * Builds small element trees, runs a layout pass over them and checks where anchors, layout
 * groups, content fitters and automatic font sizes put things. The tests change fields or the
 * hierarchy first, then run Frame() or ForceUpdateCanvases(), and only then read the outcome.
 * Outcomes come in two coordinate systems: draw commands hold screen pixels with y running down,
 * while canvas rectangles hold canvas units with y running up from the bottom left. The later
 * tests look at the work itself, through the layout and frame statistics, and at the order of the
 * graphics the canvas collects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/tests/UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::Rect;
using Engine::RectTransform;
using Engine::ScreenRect;
using Engine::Vector2;

// Adds to the shared fixture a builder for bare elements and a reader for their rectangles.
// Elements made here carry no graphic, so they draw nothing until a test adds one.
class LayoutTest : public UiTest::UiFixture {
protected:
    // An element with the given anchors, pivot, position and size under `parent`.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                        Vector2 pos, Vector2 size) {
        auto* o = GameObject::Create(name, parent);
        o->rectTransform.anchorMin = aMin;
        o->rectTransform.anchorMax = aMax;
        o->rectTransform.pivot = pivot;
        o->rectTransform.anchoredPosition = pos;
        // The size is added to the span between the anchors. With equal anchors it is the size
        // itself; with anchors 0 to 1 on a 1080-wide parent, -100 gives a width of 980.
        o->rectTransform.sizeDelta = size;
        return o;
    }
    // Runs a layout pass before reading, so a test may change a setting and call this at once
    // without Frame(). The result is in canvas units.
    Rect RectOf(const GameObject* o) {
        Engine::Canvas::ForceUpdateCanvases();
        // The result is dereferenced directly, so the element must be one that has a canvas
        // rectangle.
        return *Engine::RectLayout::CanvasRectOf(*o);
    }
};

// Compares with a small tolerance because scaled and centred positions are floating-point sums.
// The four checks are non-fatal, so one failure still reports the other sides.
void ExpectRect(const Rect& a, const Rect& e, const std::string& what) {
    EXPECT_NEAR(a.x, e.x, 1e-3) << what;
    EXPECT_NEAR(a.y, e.y, 1e-3) << what;
    EXPECT_NEAR(a.width, e.width, 1e-3) << what;
    EXPECT_NEAR(a.height, e.height, 1e-3) << what;
}

TEST_F(LayoutTest, AnchorsAndPivotsGiveScreenRectanglesAtTwoScreenSizes) {
    // Worked example, "bottom right": the right edge is at 1080 - 20 = 1060 units and the left at
    // 960, which is pixel 480 at half scale. The top is 40 + 100 = 140 units above the bottom, so
    // y is (1920 - 140) / 2 = 890.
    struct Case {
        const char* name;
        Vector2 aMin, aMax, pivot, pos, size;
        ScreenRect portrait;  // 540x960: the canvas is 1080x1920 at half scale
        ScreenRect square;    // 1080x1080: the canvas is 1920x1920 at 0.5625
    };
    const std::vector<Case> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {220, 455, 100, 50},
         {483.75f, 511.875f, 112.5f, 56.25f}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160}, {0, 0, 540, 80}, {0, 0, 1080, 90}},
        {"bottom right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-20, 40},
         {100, 100},
         {480, 890, 50, 50},
         {1012.5f, 1001.25f, 56.25f, 56.25f}},
        {"stretched, inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {25, 50, 490, 860},
         {28.125f, 56.25f, 1023.75f, 967.5f}},
    };
    for (const auto& c : cases) {
        auto* o = Element(c.name, root, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        // See-through, so that the large ones do not hide the others (hidden ones are not drawn).
        o->AddComponent<Engine::Image>()->color = Engine::Color(1, 1, 1, 0.5f);
    }
    // The first round uses the fixture's own screen size. The second resizes the same elements'
    // screen, so it also shows that existing rectangles follow the new size.
    for (int size = 0; size < 2; ++size) {
        if (size == 1) renderer.SetSize(1080, 1080);
        Frame();
        const auto& commands = renderer.Commands();
        // Fatal, because the loop below indexes the commands by case. Command i belongs to case i
        // since the elements are drawn in the order they were created.
        ASSERT_EQ(commands.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const ScreenRect e = size == 0 ? cases[i].portrait : cases[i].square;
            const ScreenRect a = commands[i].rect;
            const std::string what = std::string(cases[i].name) + (size == 0 ? " portrait" : " square");
            EXPECT_NEAR(a.x, e.x, 1e-3) << what;
            EXPECT_NEAR(a.y, e.y, 1e-3) << what;
            EXPECT_NEAR(a.width, e.width, 1e-3) << what;
            EXPECT_NEAR(a.height, e.height, 1e-3) << what;
        }
    }
}

TEST_F(LayoutTest, LayoutGroupsPlaceChildrenWithPaddingSpacingAndAlignment) {
    // A 400x300 panel with its bottom-left corner at the canvas origin.
    auto* panel = Element("Panel", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
    // The children start centred in the panel with a given size. The groups must override that
    // position, and the size too where they control it.
    auto addChildren = [&](int n, Vector2 size) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(
                Element("C" + std::to_string(i), panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size));
        return out;
    };

    {
        auto* v = panel->AddComponent<Engine::VerticalLayoutGroup>();
        v->padding = {10, 20, 30, 40};  // left, right, top, bottom
        v->spacing = 5;
        v->childControlWidth = true;
        v->childControlHeight = false;
        v->childForceExpandWidth = true;
        v->childForceExpandHeight = false;
        const auto kids = addChildren(3, {50, 60});
        // If this child were counted, the third one would land a row lower, at y 80 instead of
        // 145.
        kids[1]->AddComponent<Engine::LayoutElement>()->ignoreLayout = true;
        // Columns stretch to the width inside the padding; rows go down from the top padding.
        ExpectRect(RectOf(kids[0]), {10, 210, 370, 60}, "first");
        // The first row's bottom is 300 - 30 - 60 = 210; the next is 210 - 5 - 60 = 145. The width
        // is 400 - 10 - 20 = 370.
        ExpectRect(RectOf(kids[2]), {10, 145, 370, 60}, "second placed, the ignored one skipped");
        // Axis 1 is the height, axis 0 the width. The sum is top padding, two rows with one gap,
        // and bottom padding.
        EXPECT_FLOAT_EQ(v->PreferredSize(1), 30 + 60 + 5 + 60 + 40);
        // The blocks share one panel, so the group and its children go, and a frame runs, before
        // the next group is added. Leftover children would take places in the next arrangement.
        Engine::Destroy(v);
        for (auto* k : kids) Engine::Destroy(k);
        Frame();
    }
    {
        auto* h = panel->AddComponent<Engine::HorizontalLayoutGroup>();
        h->padding = {10, 10, 10, 10};
        h->spacing = 20;
        h->childAlignment = Engine::TextAnchor::MiddleRight;
        h->childForceExpandWidth = false;
        h->childForceExpandHeight = false;
        const auto kids = addChildren(2, {100, 50});
        // 220 wide block at the right inside the padding, centred vertically.
        ExpectRect(RectOf(kids[0]), {170, 125, 100, 50}, "left child");
        // The block ends at 400 - 10 = 390, so it starts at 390 - 220 = 170, and the second child
        // follows at 170 + 100 + 20 = 290.
        ExpectRect(RectOf(kids[1]), {290, 125, 100, 50}, "right child");
        Engine::Destroy(h);
        for (auto* k : kids) Engine::Destroy(k);
        Frame();
    }
    {
        auto* g = panel->AddComponent<Engine::GridLayoutGroup>();
        g->padding = {5, 0, 5, 0};
        g->cellSize = {40, 40};
        g->spacing = {10, 2};
        g->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
        g->constraintCount = 3;
        const auto kids = addChildren(5, {1, 1});
        ExpectRect(RectOf(kids[0]), {5, 255, 40, 40}, "cell 0, top left");
        ExpectRect(RectOf(kids[2]), {105, 255, 40, 40}, "cell 2, end of the first row");
        // Index 4 with three columns is row 1, column 1: x is 5 + 40 + 10 = 55 and y is 300 - 5 -
        // 40 - 2 - 40 = 213.
        ExpectRect(RectOf(kids[4]), {55, 213, 40, 40}, "cell 4, second row");
        g->startCorner = Engine::GridLayoutGroup::Corner::LowerLeft;
        // Only the order of filling turns over. The two rows stay at the top of the panel, so the
        // lower one is still at y 213.
        ExpectRect(RectOf(kids[0]), {5, 213, 40, 40}, "from the lower left, cell 0 is in the lower row");
        EXPECT_FLOAT_EQ(g->PreferredSize(0), 5 + 3 * 40 + 2 * 10);
    }
}

TEST_F(LayoutTest, AContentSizeFitterGrowsAColumnOfLabelsWithItsText) {
    renderer.SetSize(1080, 1920);  // one canvas unit per pixel
    auto* column = Element("Column", root, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* v = column->AddComponent<Engine::VerticalLayoutGroup>();
    // The group sizes the labels to their preferred size, and without forced expansion adds no
    // extra space to them.
    v->childControlWidth = v->childControlHeight = true;
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    v->spacing = 4;
    auto* fitter = column->AddComponent<Engine::ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Engine::Text*> labels;
    for (const char* s : {"12", "3"}) {
        auto* t = GameObject::Create(s, column)->AddComponent<Engine::Text>();
        t->text = s;
        t->fontSize = 40;
        labels.push_back(t);
    }
    // Fixed metrics: 20 per code point, 50 a line.
    Frame();
    // The width is that of the wider label, 2 x 20 = 40; the height is 50 + 4 + 50 = 104.
    EXPECT_EQ(column->rectTransform.sizeDelta, (Vector2{40, 104}));
    labels[1]->text = "3456";
    Frame();
    EXPECT_EQ(column->rectTransform.sizeDelta, (Vector2{80, 104}));
    ExpectRect(RectOf(labels[1]->gameObject()), {0, 1920 - 104, 80, 50}, "the longer label");

    // A fitted child inside a row: the row places it at its new size in the same frame.
    auto* row = Element("Row", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 100});
    auto* h = row->AddComponent<Engine::HorizontalLayoutGroup>();
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    auto* badge = GameObject::Create("Badge", row);
    badge->AddComponent<Engine::ContentSizeFitter>()->horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* badgeText = badge->AddComponent<Engine::Text>();
    badgeText->text = "99";
    badgeText->fontSize = 40;
    auto* after = Element("After", row, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    Engine::Canvas::ForceUpdateCanvases();  // one pass each
    // Reads the rectangle directly rather than through RectOf, which would run another pass and
    // could hide a row that settles one pass late.
    EXPECT_FLOAT_EQ(Engine::RectLayout::CanvasRectOf(*after)->x, 40) << "right after the 40-wide badge";
    badgeText->text = "9999";
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(Engine::RectLayout::CanvasRectOf(*after)->x, 80);
}

TEST_F(LayoutTest, AutoSizeChoosesTheLargestSizeThatFits) {
    renderer.SetSize(1080, 1920);
    struct Case {
        const char* text;
        Vector2 box;
        int min, max;
        int expected;
    };
    // Fixed metrics: a code point is half the size wide, a line 1.25 sizes high.
    const std::vector<Case> cases = {
        {"Quintara", {400, 100}, 10, 72, 72},  // the maximum fits
        {"Quintara", {200, 100}, 10, 72, 50},  // the width decides
        {"Quintara", {400, 50}, 10, 72, 40},   // the height decides
        {"aa bb", {100, 200}, 10, 100, 80},    // wrapped onto two lines
        {"Quintara", {10, 10}, 12, 72, 12},    // nothing fits: the minimum
    };
    // At size s the eight letters are 4s wide, so 200 units allow 50, and a 50-unit height allows
    // 50 / 1.25 = 40. "aa bb" on one line would stop at 100 / 2.5 = 40; on two lines the height
    // allows 200 / 2.5 = 80, where "aa" is 80 wide and still fits.
    for (const auto& c : cases) {
        auto* o = Element(c.text, root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, c.box);
        auto* t = o->AddComponent<Engine::Text>();
        t->text = c.text;
        t->autoSize = true;
        t->fontSizeMin = c.min;
        t->fontSizeMax = c.max;
        Frame();
        EXPECT_EQ(t->ResolvedFontSize(), c.expected) << c.text << " in " << c.box.x << "x" << c.box.y;
        Engine::Destroy(o);
        Frame();
    }
}

TEST_F(LayoutTest, UnchangedRectanglesAreNotLaidOutAgain) {
    auto* board = Element("Board", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 500});
    auto* grid = board->AddComponent<Engine::GridLayoutGroup>();
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 10;
    grid->cellSize = {50, 50};
    std::vector<Engine::Image*> cells;
    // Ten rows of ten 50-unit cells fill the 500-unit board exactly.
    for (int i = 0; i < 100; ++i) cells.push_back(GameObject::Create("Cell", board)->AddComponent<Engine::Image>());
    Frame();
    const int elements = 102;  // the canvas, the board and its cells
    EXPECT_EQ(canvas->LastLayoutStats().elements, elements);
    EXPECT_TRUE(ui.LastFrameStats().drawn);

    Frame();
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, 0);
    EXPECT_EQ(canvas->LastLayoutStats().groupsArranged, 0);
    EXPECT_FALSE(ui.LastFrameStats().drawn) << "nothing changed, the last frame stays";
    // Taken after the idle frame, so the next check counts just the frame caused by the colour
    // change.
    const int shown = renderer.FramesShown();

    // A colour change redraws without any layout.
    cells[42]->color = Engine::Color(0, 0, 0);
    Frame();
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, 0);
    EXPECT_TRUE(ui.LastFrameStats().drawn);
    EXPECT_EQ(renderer.FramesShown(), shown + 1);

    // One element moved: only it.
    cells[7]->gameObject()->rectTransform.localScale = {0.5f, 0.5f};
    Frame();
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, 1);
    EXPECT_EQ(canvas->LastLayoutStats().groupsArranged, 0) << "the group does not control scale";

    // The grid's setting changed: it arranges its cells again, and they all move.
    grid->cellSize = {40, 40};
    Frame();
    EXPECT_EQ(canvas->LastLayoutStats().groupsArranged, 1);
    // The hundred cells are computed again, but not the board or the canvas, whose own rectangles
    // did not change.
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, 100);
    Frame();
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, 0);

    // A forced rebuild arranges again even when nothing changed, and moves nothing.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*board);
    // The statistics are read with no Frame() between, so they describe the forced rebuild itself.
    EXPECT_EQ(canvas->LastLayoutStats().groupsArranged, 1);
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, 0);

    // A new screen size lays everything out.
    renderer.SetSize(1080, 1920);
    Frame();
    // The canvas measures 1080 x 1920 units both before, at half scale, and now, at full scale.
    // Every rectangle is computed again even so.
    EXPECT_EQ(canvas->LastLayoutStats().rectsComputed, elements);
}

// The walk keeps each element's list of children to visit between frames: every change of the
// hierarchy between two frames shows in the next frame's graphics, in order.
TEST_F(LayoutTest, EveryChangeOfTheHierarchyShowsInTheNextFramesGraphics) {
    auto* row = Element("Row", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* a = Box("A", row, 0, 0, 10, 10);
    auto* b = Box("B", row, 20, 0, 10, 10);
    auto* c = Box("C", row, 40, 0, 10, 10);
    auto* other = Element("Other", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // C starts inactive so that the first step can turn on a child the walk has already passed
    // over.
    c->SetActive(false);
    // Runs a frame and joins the names of the collected graphics in their order. Row and Other
    // have no graphic and never appear in the string.
    auto names = [&] {
        Frame();
        std::string out;
        for (const auto& item : canvas->Items()) out += item.graphic->gameObject()->name;
        return out;
    };
    ASSERT_EQ(names(), "AB");
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* shown;
    };
    // Assigned by the step that adds D. The steps capture it by reference, so the later ones see
    // the new object and not this null.
    GameObject* d = nullptr;
    // Each step starts from the hierarchy the one before left, so their order matters. Moving C to
    // Other and back gives "DC" both times, because Other comes after Row. The inactive A keeps
    // its place before C, which is why it returns at the front as "ACD". A parent's graphic comes
    // before its child's, hence "AECD".
    const Step steps[] = {
        {"an inactive child turns active", [&] { c->SetActive(true); }, "ABC"},
        {"a child turns inactive", [&] { a->SetActive(false); }, "BC"},
        {"a child is added", [&] { d = Box("D", row, 60, 0, 10, 10); }, "BCD"},
        {"a child moves first", [&] { d->SetAsFirstSibling(); }, "DBC"},
        {"a child is asked to be destroyed", [&] { Engine::Destroy(b); }, "DC"},
        {"a child moves to another parent", [&] { c->SetParent(other); }, "DC"},
        {"it moves back, last", [&] { c->SetParent(row); }, "DC"},
        {"a child moves last", [&] { d->SetAsLastSibling(); }, "CD"},
        {"the first turns active again", [&] { a->SetActive(true); }, "ACD"},
        {"a grandchild is added", [&] { Box("E", a, 0, 0, 5, 5); }, "AECD"},
        {"the parent turns inactive", [&] { row->SetActive(false); }, ""},
        {"and active", [&] { row->SetActive(true); }, "AECD"},
        {"the parent is destroyed", [&] { Engine::Destroy(row); }, ""},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(names(), step.shown) << step.change;
    }
}

}  // namespace
