/*
 * Drives safe-area rectangles through simulated frames and checks the layout they end up with.
 * Each test sets a safe area on the screen, runs a frame so that the change is announced, then
 * reads the rectangles or the margins back. The fixture counts announcements of the screen size
 * event, which shows when a frame announced a change and when it did not. The safe area is static
 * state of the screen, so it has to be cleared after each test.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/testsupport/FrameFixture.h"
#include "framework/ui/KVSafeArea.h"
#include "framework/ui/KVScreenResizeWatcher.h"

namespace {

using KVKit::KVApp;

// A 1080 x 2340 phone screen with a canvas of the same size, and the resize watcher.
class ScreenAdaptationTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ui.Attach(runtime);
        root = Engine::GameObject::Create("Canvas");
        // With the reference resolution equal to the screen size, the tests can expect canvas
        // units to equal screen pixels.
        root->AddComponent<Engine::Canvas>()->referenceResolution = {1080.0f, 2340.0f};
        KVKit::KVScreenResizeWatcher::CreateIfMissing();
        token = KVApp::ScreenSizeChangedEvent.Subscribe([this] { ++announcements; });
    }
    void TearDown() override {
        // Reset before the next test, which would otherwise start with this test's safe area.
        Engine::Screen::SetSafeArea(std::nullopt);
        FrameFixture::TearDown();
    }
    KVKit::KVSafeArea* SafeArea(const char* name) {
        return Engine::GameObject::Create(name, root)->AddComponent<KVKit::KVSafeArea>();
    }

    // Declared before ui, which is constructed with a reference to it.
    Engine::NullRenderer renderer{1080, 2340};
    Engine::UiSystem ui{renderer};
    Engine::GameObject* root = nullptr;
    int announcements = 0;
    int token = 0;
};

TEST_F(ScreenAdaptationTest, TheSafeRectangleCoversTheSafeAreaAndFollowsItsChanges) {
    Engine::Screen::SetSafeArea(Engine::Rect{0, 90, 1080, 2190});
    auto* area = SafeArea("Safe");
    auto* other = SafeArea("Other");
    Frame();
    // Two rectangles enabled in the same frame: one announcement lays out both.
    EXPECT_EQ(announcements, 1);
    for (auto* safe : {area, other}) {
        const auto& rect = safe->rectTransform();
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0.0f);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 90.0f);
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, 1080.0f);
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, 2190.0f);
        // With anchors and pivot at zero, the safe area's own numbers serve directly as position
        // and size: {0, 90, 1080, 2190} gives position (0, 90) and size 1080 x 2190.
        EXPECT_EQ(rect.anchorMin.x, 0.0f);
        EXPECT_EQ(rect.anchorMax.y, 0.0f);
        EXPECT_EQ(rect.pivot.x, 0.0f);
    }
    Frame();
    EXPECT_EQ(announcements, 1) << "nothing changed";

    // A change of the safe area alone is announced in the next frame.
    Engine::Screen::SetSafeArea(Engine::Rect{40, 0, 1000, 2340});
    Frame();
    EXPECT_EQ(announcements, 2);
    EXPECT_FLOAT_EQ(area->rectTransform().anchoredPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(area->rectTransform().sizeDelta.y, 2340.0f);

    // A disabled rectangle stops following.
    area->SetEnabled(false);
    Engine::Screen::SetSafeArea(Engine::Rect{0, 0, 1080, 2000});
    Frame();
    // The disabled rectangle keeps the height of the previous step, while the other one's 2000
    // proves that the change did go out.
    EXPECT_FLOAT_EQ(area->rectTransform().sizeDelta.y, 2340.0f);
    EXPECT_FLOAT_EQ(other->rectTransform().sizeDelta.y, 2000.0f);
}

TEST_F(ScreenAdaptationTest, OffsetsAreTheWholePixelMarginsOfTheSafeArea) {
    // The right margin is 1080 - (10.5 + 1000) = 69.5 and the top one 2340 - (90 + 2190) = 60. The
    // halves 10.5 and 69.5 are expected as 10 and 70, the even neighbours; rounding halves up
    // would give 11 on the left.
    Engine::Screen::SetSafeArea(Engine::Rect{10.5f, 90, 1000, 2190});
    Frame();
    const auto offsets = KVKit::KVSafeArea::GetSafeAreaOffsets();
    EXPECT_EQ(offsets.left, 10);
    EXPECT_EQ(offsets.right, 70);
    EXPECT_EQ(offsets.bottom, 90);
    EXPECT_EQ(offsets.top, 60);
}

TEST_F(ScreenAdaptationTest, ASafeRectangleNeedsACanvasParent) {
    // No frame runs here, so the check has to happen while the component is added, and its
    // exception ends up in the console instead of reaching the test.
    Engine::GameObject::Create("Alone")->AddComponent<KVKit::KVSafeArea>();
    EXPECT_TRUE(console.Contains(Engine::LogType::Exception, "Parent transform is null"));
    auto* plain = Engine::GameObject::Create("Plain", root);
    // The canvas sits on the grandparent, which is not enough: the direct parent must carry it.
    Engine::GameObject::Create("Inner", plain)->AddComponent<KVKit::KVSafeArea>();
    EXPECT_TRUE(console.Contains(Engine::LogType::Exception, "Must have Parent Canvas"));
}

}  // namespace
