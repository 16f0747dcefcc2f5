/*
 * Checks where the focus arrow puts its turned rectangle and its art for a target object or a bare
 * area, and what survives a dismissal. Each test shows the arrow through ShowArrow, then compares
 * canvas positions read through UiPlacement or RectLayout with numbers worked out from the target
 * built in SetUp.
 */
#include "tutorial/visuals/FocusArrow.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tutorial/visuals/UiPlacement.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Anchor = Quintara::Tutorial::FocusArrow::Anchor;
using Quintara::Tutorial::FocusArrow;
using VisualsTesting::VisualsTest;
namespace Place = Quintara::Tutorial::UiPlacement;

class FocusArrowTest : public VisualsTest {
protected:
    // The base SetUp runs first, and the layer has to exist before the arrow and the target, which
    // are both created under it.
    void SetUp() override {
        VisualsTest::SetUp();
        layer = &BareCanvas();
        arrow = &FocusArrow::Create(*layer);
        target = Engine::GameObject::Create("Target", layer);
        target->rectTransform.anchoredPosition = {-100, 200};  // centred at (440, 1160)
        target->rectTransform.sizeDelta = {200, 100};
        Frame();
    }
    // Canvas position of the art's pivot, so it can be compared with the target whatever the
    // arrow's rectangle is turned to.
    Engine::Vector2 ArtCentre() { return Place::WorldPosition(*arrow->arrowImage->gameObject()); }

    Engine::GameObject* layer = nullptr;
    FocusArrow* arrow = nullptr;
    Engine::GameObject* target = nullptr;
};

TEST_F(FocusArrowTest, EachAnchorTurnsTheArrowsRectangleOverItsTargetAndDrawsTheArtOnThatSide) {
    const Engine::Vector2 centre{440, 1160};
    const struct {
        Anchor anchor;
        Engine::Vector2 size;
        float rotation;
        Engine::Vector2 side;  // where the art lies from the target's centre
    } cases[] = {
        {Anchor::Top, {200, 100}, 0, {0, 1}},
        {Anchor::Down, {200, 100}, 180, {0, -1}},
        {Anchor::Right, {100, 200}, -90, {1, 0}},
        {Anchor::Left, {100, 200}, 90, {-1, 0}},
    };
    // The arrow is not dismissed between cases, so each one also shows that the size and turn left
    // by the case before are replaced. For a quarter turn the expected size is swapped: 100 by 200
    // turned by 90 degrees covers the 200 by 100 target.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        arrow->ShowArrow(*target, c.anchor);
        EXPECT_TRUE(arrow->gameObject()->activeSelf());
        EXPECT_EQ(arrow->arrowTransform->parent(), arrow->gameObject()) << "back under the arrow's own object";
        EXPECT_EQ(arrow->arrowTransform->rectTransform.sizeDelta, c.size);
        EXPECT_FLOAT_EQ(arrow->Rotation(), c.rotation);
        const Engine::Vector2 at = Place::WorldPosition(*arrow->arrowTransform);
        EXPECT_NEAR(at.x, centre.x, 0.01f);
        EXPECT_NEAR(at.y, centre.y, 0.01f);
        // The art stands off the target's edge on the anchor's side, bobbing towards it.
        const Engine::Vector2 art = ArtCentre() - centre;
        // Half of the target's 200 width for the sideways anchors, half of its 100 height for the
        // others.
        const float halfExtent = c.side.x != 0 ? 100.0f : 50.0f;
        // The offset is split into a part towards the anchor's side and a part across it. For Top
        // these are art.y and art.x, for Left they are -art.x and -art.y.
        const float along = art.x * c.side.x + art.y * c.side.y;
        const float across = art.x * c.side.y + art.y * c.side.x;
        EXPECT_NEAR(across, 0.0f, 0.01f);
        // The 60 is half the art's length of 120, so for Top the centre lies at least 50 + gap +
        // 60 above the target's centre, and at most bobDistance further.
        EXPECT_GE(along, halfExtent + arrow->gap + 60.0f - 0.01f);
        EXPECT_LE(along, halfExtent + arrow->gap + 60.0f + arrow->bobDistance + 0.01f);
        Frames(20);  // it bobs, and stays on its side
        const Engine::Vector2 later = ArtCentre() - centre;
        EXPECT_GT(later.x * c.side.x + later.y * c.side.y, halfExtent);
    }
}

TEST_F(FocusArrowTest, TheAnchorNoneShowsTheArrowAsItWas) {
    arrow->ShowArrow(*target, Anchor::Left);
    arrow->DismissArrow();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    // The new size tells the two outcomes apart: a rectangle fitted again would be 40 by 40, while
    // the one kept from Left stays 100 by 200.
    target->rectTransform.sizeDelta = {40, 40};
    arrow->ShowArrow(*target, Anchor::None);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->arrowTransform->rectTransform.sizeDelta, Engine::Vector2(100, 200)) << "size unchanged";
    EXPECT_FLOAT_EQ(arrow->Rotation(), 90.0f) << "turn unchanged";
}

TEST_F(FocusArrowTest, AnAreaArrowSitsAtTheAreasOffsetCorner) {
    // The area's x and y are a point (a cell's world position), its size the extent to point at.
    arrow->ShowArrow(Engine::Rect{700, 1300, 120, 240}, Anchor::Right);
    EXPECT_EQ(arrow->arrowTransform->rectTransform.sizeDelta, Engine::Vector2(240, 120));
    EXPECT_FLOAT_EQ(arrow->Rotation(), -90.0f);
    const Engine::Vector2 at = Place::WorldPosition(*arrow->arrowTransform);
    // The area reaches right and down from its point, so its centre is half the width to the right
    // and half the height below: (760, 1180).
    EXPECT_NEAR(at.x, 700 + 60, 0.01f);
    EXPECT_NEAR(at.y, 1300 - 120, 0.01f);
    // The area's right edge is at 820, and half the art's length brings its centre to 880, which
    // is at.x + 120; anything beyond that leaves a gap.
    EXPECT_GT(ArtCentre().x, at.x + 120) << "the art right of the area, pointing left at it";
}

TEST_F(FocusArrowTest, OnAScaledTargetTheArrowCoversItAsDrawnAndTheArtKeepsItsSize) {
    auto* board = Engine::GameObject::Create("Board", layer);
    board->rectTransform.localScale = {0.5f, 0.5f};
    target->SetParent(board);
    // The board halves the target to 100 by 50 as drawn. The arrow's rectangle has to match that,
    // while the art must not shrink with it.
    arrow->ShowArrow(*target, Anchor::Top);
    Frame();
    const auto rect = Engine::RectLayout::CanvasRectOf(*arrow->arrowTransform);
    const auto targetRect = Engine::RectLayout::CanvasRectOf(*target);
    const auto art = Engine::RectLayout::CanvasRectOf(*arrow->arrowImage->gameObject());
    ASSERT_TRUE(rect && targetRect && art);
    EXPECT_NEAR(rect->width, targetRect->width, 0.01f);
    EXPECT_NEAR(rect->height, targetRect->height, 0.01f);
    EXPECT_NEAR(art->width, 96.0f, 0.01f);
    EXPECT_NEAR(art->height, 120.0f, 0.01f);
    EXPECT_GT(art->y, targetRect->yMax()) << "above the drawn target";
}

TEST_F(FocusArrowTest, DestroyingTheArrowTakesItsRectangleWithItWhereverItIs) {
    arrow->ShowArrow(*target, Anchor::Down);
    Engine::Ref<Engine::GameObject> rect = arrow->arrowTransform;
    // Once moved, the rectangle is no longer a child of the arrow's object, so it does not go
    // merely because its parent does; the arrow has to see to it.
    rect->SetParent(target);  // somewhere else in the scene
    Engine::Destroy(arrow->gameObject());
    Frame();
    EXPECT_FALSE(rect);
    EXPECT_EQ(target->childCount(), 0);
}

}  // namespace
