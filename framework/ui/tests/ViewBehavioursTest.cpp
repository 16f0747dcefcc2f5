/*
 * Exercises four UI behaviours on a canvas without a real display: following a touch, sizing a
 * scrollable menu, switching a canvas group and colouring a toggle button. Each test builds its
 * objects under the shared root, runs frames where the behaviour needs them, and reads the
 * resulting fields. Touches are injected into the UI system's input and observed through the
 * interaction library, whose static flag admits one interaction at a time. That flag outlives a
 * test, so the fixture clears it on both sides.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/ui/EnableCanvasGroup.h"
#include "framework/ui/KVGenericScrollableMenu.h"
#include "framework/ui/KVInteractionLib.h"
#include "framework/ui/KVToggleButton.h"

namespace {

class ViewBehavioursTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // A flag left set by an aborted test would make GetSingleTouchInteraction return nothing
        // here.
        KVKit::KVInteractionLib::singleInteractionInCourse = false;
        ui.Attach(runtime);
        root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        host = root->AddComponent<Engine::Behaviour>();
    }
    void TearDown() override {
        KVKit::KVInteractionLib::singleInteractionInCourse = false;
        FrameFixture::TearDown();
    }

    // Must precede ui, which keeps to this declaration order during construction and receives the
    // renderer by reference.
    Engine::NullRenderer renderer{1080, 1920};
    Engine::UiSystem ui{renderer};
    Engine::GameObject* root = nullptr;
    Engine::Behaviour* host = nullptr;
};

// A shift of 5 still counts as a tap and one of 20 does not, so the limit lies somewhere between
// them.
TEST_F(ViewBehavioursTest, ATouchIsFollowedToItsEndAndToldApartFromADrag) {
    struct Case {
        float moveX;
        bool tap;
    };
    for (const Case c : std::vector<Case>{{5.0f, true}, {20.0f, false}}) {
        ui.Input().InjectPointerDown({500, 800}, 1);
        // The injected press is given a frame to be processed before the interaction is requested.
        Frame();
        auto interaction = KVKit::KVInteractionLib::GetSingleTouchInteraction();
        ASSERT_TRUE(interaction.has_value());
        int moves = 0;
        bool ended = false;
        // The callbacks capture locals of this loop pass by reference, so the interaction has to
        // end before the pass does; the ended check below confirms it.
        interaction->MonitorTouch(
            *host, [&](KVKit::Interaction&) { ++moves; }, [&](KVKit::Interaction&) { ended = true; });
        // While one interaction is followed no other starts.
        EXPECT_FALSE(KVKit::KVInteractionLib::GetSingleTouchInteraction().has_value());
        ui.Input().InjectPointerMove({500 + c.moveX, 800}, 1);
        Frames(3, 0.1);
        ui.Input().InjectPointerUp({500 + c.moveX, 800}, 1);
        Frames(3, 0.1);
        EXPECT_TRUE(ended);
        EXPECT_GE(moves, 2);
        EXPECT_EQ(interaction->tap(), c.tap) << c.moveX;
        // The starting point stays at the press while position follows the finger, to 505 in the
        // first case and 520 in the second.
        EXPECT_FLOAT_EQ(interaction->initialPosition.x, 500.0f);
        EXPECT_FLOAT_EQ(interaction->position.x, 500.0f + c.moveX);
        EXPECT_GT(interaction->duration(), 0.0f);
        // Ending the touch releases the flag, without which the second case could not obtain an
        // interaction.
        EXPECT_FALSE(KVKit::KVInteractionLib::singleInteractionInCourse);
    }
    EXPECT_FALSE(KVKit::KVInteractionLib::GetSingleTouchInteraction().has_value()) << "no finger down";
}

TEST_F(ViewBehavioursTest, AScrollableMenuGrowsWithItsGridRows) {
    auto* menu = Engine::GameObject::Create("Menu", root);
    menu->AddComponent<Engine::GridLayoutGroup>()->cellSize = {200, 120};
    for (int i = 0; i < 3; ++i) Engine::GameObject::Create("Row", menu);
    menu->AddComponent<KVKit::KVGenericScrollableMenu>();
    Frame();
    // Three rows of cell height 120 make 360; the two added below bring it to 5 * 120 = 600.
    EXPECT_FLOAT_EQ(menu->rectTransform.sizeDelta.y, 360.0f);
    // Nothing tells the menu about the new rows; the next frame alone must pick them up.
    Engine::GameObject::Create("Row", menu);
    Engine::GameObject::Create("Row", menu);
    Frame();
    EXPECT_FLOAT_EQ(menu->rectTransform.sizeDelta.y, 600.0f);
    EXPECT_FLOAT_EQ(menu->rectTransform.sizeDelta.x, 0.0f);
}

TEST_F(ViewBehavioursTest, ACanvasGroupIsShownAndHiddenAsAWhole) {
    auto* object = Engine::GameObject::Create("Group", root);
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    auto* enabler = object->AddComponent<KVKit::EnableCanvasGroup>();
    Frame();
    // No frame runs between the call and the checks, so all three fields must change at once.
    enabler->SetRenderer(false);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    enabler->SetRenderer(true);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(ViewBehavioursTest, AToggleButtonShowsItsStateByColour) {
    auto* object = Engine::GameObject::Create("Toggle", root);
    auto* image = object->AddComponent<Engine::Image>();
    auto* toggle = object->AddComponent<KVKit::KVToggleButton>();
    toggle->targetGraphic = image;
    toggle->colors.normalColor = Engine::Color(1, 1, 1);
    toggle->colors.pressedColor = Engine::Color(1, 0, 0);
    // The starting state, graphic and colours are set before the first frame, after which the
    // button must already show the pressed colour.
    toggle->defaulValue = true;
    Frame();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(image->color, toggle->colors.pressedColor);
    // Switching off recolours the image immediately, without another frame.
    toggle->SetIsOn(false);
    EXPECT_EQ(image->color, toggle->colors.normalColor);
}

}  // namespace
