/*
 * Runs the small view components against a 540 x 960 null renderer: listings, the label size
 * normalizer, dragging, sprite sorting, animation actions and the scrolling image. The fixture
 * attaches the UI system to the runtime, registers two templates and builds a stretched canvas
 * with an empty container. The tests then step frames by hand, because start-up, updates, timers
 * and the removal of destroyed objects happen only as frames pass. The sorting rule is also
 * checked alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "presentation/views/DefaultAnimActions.h"
#include "presentation/views/ForceSpriteBehindFather.h"
#include "presentation/views/InstanceListing.h"
#include "presentation/views/InstanceListingPackImage.h"
#include "presentation/views/ScrollingUIImage.h"
#include "presentation/views/SortSpriteByYDistance.h"
#include "presentation/views/TextSizeNormalizer.h"
#include "presentation/views/UIDragHandler.h"

namespace {

using namespace Quintara::UI;

// A listed row that shows a number.
class NumberRow : public Engine::Behaviour, public IListingItem<int> {
public:
    void Init(const int& data) override { number = data; }
    // Starts at a value that no test lists, so a row whose Init was not called stands out.
    int number = -1;
};

class ViewHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Attach(runtime);
        // The size differs from the 100 x 100 that a new object has, so a copy 64 wide must have
        // taken its layout from this template.
        Engine::Prefabs::Register("Icon", [](Engine::GameObject& root) {
            root.rectTransform.sizeDelta = {64, 48};
            root.AddComponent<Engine::Image>();
        });
        Engine::Prefabs::Register("Row", [](Engine::GameObject& root) { root.AddComponent<NumberRow>(); });
        canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->rectTransform.anchorMin = {0, 0};
        canvas->rectTransform.anchorMax = {1, 1};
        canvas->rectTransform.sizeDelta = {0, 0};
        container = Engine::GameObject::Create("Container", canvas);
    }
    // Templates are registered through static calls and do not belong to the fixture, so they are
    // taken out here before the next test registers the same names.
    void TearDown() override {
        Engine::Prefabs::Unregister("Icon");
        Engine::Prefabs::Unregister("Row");
    }
    void Frames(int n, double dt = Engine::Testing::kFrame) { Engine::Testing::StepFrames(runtime, n, dt); }

    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    // Holds on to the renderer given here, so it must stay declared after it: members are built in
    // order and destroyed in reverse.
    Engine::UiSystem ui{renderer};
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* container = nullptr;
};

TEST_F(ViewHelpersTest, AListingReplacesOrAddsItsCopiesAndTellsOfEachOneItDestroys) {
    struct Case {
        const char* name;
        bool autoDestroy;
        size_t listed;
        int children;  // under the parent once the frame has ended
        int told;
    };
    // Each case calls Generate(3) twice. With the flag, the second call tells of the 3 old copies
    // and leaves 3; without it, 3 + 3 = 6 remain and nobody is told.
    for (const Case c : {Case{"the second call replaces the first", true, 3, 3, 3},
                         Case{"without the flag the copies add up", false, 6, 6, 0}}) {
        SCOPED_TRACE(c.name);
        // Destroyed children leave the container only when a frame ends. Without the step after
        // this loop, the copies of the previous case would be counted in the next one.
        for (auto& child : container->children()) Engine::Destroy(child.get());
        Frames(1);
        InstanceListingPackImage icons;
        icons.Template = "Icon";
        icons.Parent = Engine::Ref<Engine::GameObject>(container);
        icons.AutoDestroyAllBeforeAdd = c.autoDestroy;
        int told = 0;
        icons.OnPreDestroy = [&](Engine::Image&) { ++told; };
        icons.Generate(3);
        EXPECT_EQ(icons.Generate(3).size(), c.listed);
        Frames(1);
        EXPECT_EQ(container->childCount(), c.children);
        EXPECT_EQ(told, c.told);
        for (const auto& icon : icons.Listing) {
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->gameObject()->parent(), container);
            EXPECT_EQ(icon->gameObject()->rectTransform.sizeDelta.x, 64) << "the template's layout";
        }
    }
}

TEST_F(ViewHelpersTest, ADataListingGivesEachRowItsItemKeepsTheFiltersChoiceAndNeedsAProvider) {
    InstanceListingOf<NumberRow, int> rows;
    rows.Template = "Row";
    rows.Parent = Engine::Ref<Engine::GameObject>(container);
    // An absent result means that there was no provider; a listing that ran but kept nothing is an
    // empty one, as the last call below shows.
    EXPECT_FALSE(rows.Generate().has_value()) << "no provider, no listing";
    rows.DataProvider = [] { return std::vector<int>{4, 7, 9, 12}; };
    const auto all = rows.Generate();
    ASSERT_TRUE(all.has_value());
    std::vector<int> shown;
    for (const auto& row : rows.Listing) shown.push_back(row->number);
    EXPECT_EQ(shown, (std::vector<int>{4, 7, 9, 12}));

    // Items passed in directly take the provider's place for this call. The filter keeps 4 and 12,
    // and the rows keep the order of the items.
    const auto& even = rows.Generate({4, 7, 9, 12}, [](const int& n) { return n % 2 == 0; });
    ASSERT_EQ(even.size(), 2u);
    EXPECT_EQ(even[0]->number, 4);
    EXPECT_EQ(even[1]->number, 12);
    EXPECT_TRUE(rows.Generate({4, 7}, [](const int&) { return false; }).empty());
    // The rows of the earlier calls are still children until this frame ends.
    Frames(1);
    EXPECT_EQ(container->childCount(), 0) << "the old rows are gone although nothing new was listed";
}

TEST_F(ViewHelpersTest, TheNormalizerGivesEveryLabelTheSmallestAutoSizeAfterTheFirstFrame) {
    auto* normalizer = canvas->AddComponent<TextSizeNormalizer>();
    std::vector<Engine::Text*> labels;
    for (int size : {30, 24, 27}) {
        auto* text = Engine::GameObject::Create("Label", canvas)->AddComponent<Engine::Text>();
        text->text = "Label";
        text->autoSize = true;
        // Equal limits leave auto-sizing a single possible result, so the labels resolve to 30, 24
        // and 27 whatever their text or rectangle, and 24 is the smallest.
        text->fontSizeMin = text->fontSizeMax = size;
        normalizer->texts.emplace_back(text);
        labels.push_back(text);
    }
    Frames(2);
    for (auto* text : labels) {
        // Auto-sizing has to be off afterwards, or each label would go back to its own size.
        EXPECT_FALSE(text->autoSize);
        EXPECT_EQ(text->fontSize, 24);
        EXPECT_EQ(text->ResolvedFontSize(), 24);
    }
}

TEST_F(ViewHelpersTest, DraggingMovesTheRectangleByThePointersMovementWithoutBounds) {
    auto* handle = Engine::GameObject::Create("Handle", canvas);
    handle->rectTransform.sizeDelta = {400, 400};
    handle->AddComponent<Engine::Image>();
    auto* window = Engine::GameObject::Create("Window", canvas);
    auto* drag = handle->AddComponent<UIDragHandler>();
    Frames(1);
    // Window pixels (y down) of the 540x960 screen; the handle sits in the middle.
    ui.Input().InjectPointerDown({270, 480});
    Frames(1);
    // The two moves add up to (70, -80) in window pixels. The whole distance from the press
    // counts, including the first step of 30 by 10, and y changes sign to give (70, 80) in the
    // layout.
    ui.Input().InjectPointerMove({300, 470});
    Frames(1);
    ui.Input().InjectPointerMove({340, 400});
    Frames(1);
    ui.Input().InjectPointerUp({340, 400});
    Frames(1);
    const auto moved = handle->rectTransform.anchoredPosition;
    EXPECT_FLOAT_EQ(moved.x, 70);
    EXPECT_FLOAT_EQ(moved.y, 80) << "up on the screen is up in the layout";
    // With a target set, the target moves and the handle stays.
    drag->target = Engine::Ref<Engine::GameObject>(window);
    // Calls the handler directly, without the input system. The movement is many times the
    // screen's size, so any clamping would show in the result.
    Engine::PointerEventData event;
    event.delta = {5000, -3000};
    drag->OnDrag(event);
    EXPECT_FLOAT_EQ(window->rectTransform.anchoredPosition.x, 5000);
    EXPECT_FLOAT_EQ(window->rectTransform.anchoredPosition.y, 3000);
    EXPECT_FLOAT_EQ(handle->rectTransform.anchoredPosition.x, 70);
}

TEST(SortSpriteByYDistanceRule, LowerObjectsDrawInFront) {
    struct Case {
        float y, multiplier;
        int order;
    };
    // The order is the negated product cut off towards zero: 1.25 * 10 = 12.5 gives -12, and 0.99
    // gives 0 where rounding would give -1. A lower y yields a higher order, which draws later and
    // so in front.
    for (const Case c : {Case{1.25f, 10, -12}, Case{-1.25f, 10, 12}, Case{0.0f, 10, 0}, Case{0.99f, 1, 0},
                         Case{-0.99f, 1, 0}, Case{3.0f, 100, -300}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(SortSpriteByYDistance::SortingOrderFor(c.y, c.multiplier), c.order);
    }
}

TEST_F(ViewHelpersTest, SpritesSortByTheirHeightAndFollowTheirFather) {
    auto* world = Engine::GameObject::Create("World");
    // The tree sorts by its world height, not its local one: 1 + 0.25 = 1.25 gives -12. The shadow
    // takes its father's order less one.
    world->rectTransform.anchoredPosition = {0, 1.0f};
    auto* tree = Engine::GameObject::Create("Tree", world);
    tree->rectTransform.anchoredPosition = {0, 0.25f};
    auto* treeSprite = tree->AddComponent<Engine::SpriteRenderer>();
    tree->AddComponent<SortSpriteByYDistance>();
    auto* shadow = Engine::GameObject::Create("Shadow", tree);
    auto* shadowSprite = shadow->AddComponent<Engine::SpriteRenderer>();
    auto* behind = shadow->AddComponent<ForceSpriteBehindFather>();
    behind->forceBehindFather = true;
    Frames(2);
    EXPECT_EQ(treeSprite->sortingOrder, -12) << "world y 1.25";
    EXPECT_EQ(shadowSprite->sortingOrder, -13);
    // Moves only the grandparent, so the tree is now at -2 + 0.25 = -1.75 and its order is 17.5
    // cut to 17. The shadow must pick up both the new order and the new layer after start-up.
    world->rectTransform.anchoredPosition = {0, -2.0f};
    treeSprite->sortingLayerName = "Front";
    Frames(2);
    EXPECT_EQ(treeSprite->sortingOrder, 17);
    EXPECT_EQ(shadowSprite->sortingOrder, 16);
    EXPECT_EQ(shadowSprite->sortingLayerName, "Front");
}

TEST_F(ViewHelpersTest, TheAnimationActionsSayAClipEndedClearTheFlagAndDestroyOnce) {
    KVKit::KVAppLifecycleManager::CreateIfMissing();
    auto* object = Engine::GameObject::Create("Animated", canvas);
    auto* actions = object->AddComponent<DefaultAnimActions>();
    int ended = 0;
    actions->OnAnimationEnded.Subscribe([&] { ++ended; });
    actions->AnimationEnded();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(actions->animationClipEnded);
    Frames(3);  // 0.05 s
    EXPECT_TRUE(actions->animationClipEnded);
    // Seven frames since the end make about 0.117 s, just past the 0.1 s after which the flag
    // clears.
    Frames(4);
    EXPECT_FALSE(actions->animationClipEnded) << "cleared 0.1 s after the end";
    // The second end that the listener hears. The reset clears the flag at once, with no frame in
    // between.
    actions->AnimationEnded();
    actions->ResetClipEndedFlag();
    EXPECT_FALSE(actions->animationClipEnded);

    // Hiding the object drops the listeners.
    actions->DisableObject();
    EXPECT_FALSE(object->activeSelf());
    object->SetActive(true);
    actions->AnimationEnded();
    EXPECT_EQ(ended, 2) << "only the two calls before the hide reached the listener";

    Engine::Testing::LogCapture log;
    // Twenty frames are about 0.33 s, short of the delay; forty are about 0.67 s, past it. After
    // that the object is gone, so the test looks for it by name through the canvas and no longer
    // uses its pointer.
    actions->DestroyDelayed(0.5f);
    Frames(20);
    EXPECT_FALSE(object->IsDestroyRequested());
    Frames(20);
    EXPECT_EQ(canvas->FindChild("Animated"), nullptr);
    EXPECT_EQ(log.Count("Object Already deleted"), 0);

    auto* other = Engine::GameObject::Create("Other", canvas)->AddComponent<DefaultAnimActions>();
    // No frame passes between the two calls, so the object still exists for the second one, which
    // only logs that it was already deleted.
    other->DestroyObject();
    other->DestroyObject();
    EXPECT_EQ(log.Count("[Default AnimationAction]: Object Already deleted"), 1);
}

TEST_F(ViewHelpersTest, TheScrollingImageDriftsItsOwnOffsetAtItsRateEitherWay) {
    struct Case {
        bool inverted;
        float sign;
    };
    for (const Case c : {Case{false, 1}, Case{true, -1}}) {
        SCOPED_TRACE(c.inverted);
        auto* object = Engine::GameObject::Create("Background", canvas);
        auto* raw = object->AddComponent<Engine::RawImage>();
        // A second raw image beside the scrolling one shows that the drift stays in one image's
        // own rectangle and is not shared.
        auto* untouched = Engine::GameObject::Create("Other", canvas)->AddComponent<Engine::RawImage>();
        auto* scrolling = object->AddComponent<ScrollingUIImage>();
        scrolling->InvertedScrolling = c.inverted;
        scrolling->uvAnimationRate = {-0.1f, 0.05f};
        Frames(1);
        // Taken after the first frame, so whatever the image drifted while starting is left out of
        // the measured two seconds.
        const float x0 = raw->uvRect.x, y0 = raw->uvRect.y;
        // Twenty steps of 0.1 s at a rate of (-0.1, 0.05) drift by (-0.2, 0.1), or by (0.2, -0.1)
        // when inverted. The small tolerance allows for the rounding that builds up over the
        // steps.
        Frames(20, 0.1);  // two seconds
        EXPECT_NEAR(raw->uvRect.x - x0, c.sign * -0.2f, 1e-4);
        EXPECT_NEAR(raw->uvRect.y - y0, c.sign * 0.1f, 1e-4);
        EXPECT_EQ(untouched->uvRect.x, 0.0f);
        EXPECT_EQ(scrolling->directionMultiplier(), c.sign);
    }
}

}  // namespace
