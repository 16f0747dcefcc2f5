/*
 * Drives the "ad not ready" toast through its life: a request with no toast in the scene, hidden
 * start, showing, restart on a repeated request, timing out, and destruction.
 */
#include <gtest/gtest.h>

#include "economy/ads/FeedbackAdNotReady.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/testsupport/FrameFixture.h"

namespace Quintara::Economy::Ads {
namespace {

class FeedbackAdNotReadyTest : public FrameFixture {};

TEST_F(FeedbackAdNotReadyTest, TheToastShowsForItsTimeAndLeavesWithItsScene) {
    FeedbackAdNotReady::Show();  // no toast in the scene: nothing happens
    auto* object = Engine::GameObject::Create("FeedbackAdNotReady");
    auto* toast = object->AddComponent<FeedbackAdNotReady>();
    toast->DisplaySeconds = 1.0f;
    Frame();
    EXPECT_EQ(FeedbackAdNotReady::Instance(), toast);
    EXPECT_FALSE(object->activeSelf()) << "hidden until asked for";

    FeedbackAdNotReady::Show();
    EXPECT_TRUE(object->activeSelf());
    Frames(30, 0.02);  // 0.6 s
    EXPECT_TRUE(object->activeSelf());
    FeedbackAdNotReady::Show();  // asked again: it starts over
    // By the end of these frames 1.2 s have passed since the first request but 0.6 s since the
    // second, so with DisplaySeconds at 1.0 a toast that had not restarted would be hidden.
    Frames(30, 0.02);
    EXPECT_TRUE(object->activeSelf()) << "a second tap keeps it up for its whole time";
    // Brings the second request to 1.4 s, past the 1.0 s limit.
    Frames(40, 0.02);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(toast->IsShowing());

    FeedbackAdNotReady::Show();
    Engine::Destroy(object);
    Frame();
    EXPECT_EQ(FeedbackAdNotReady::Instance(), nullptr);
    FeedbackAdNotReady::Show();  // the scene's toast is gone: nothing happens
}

}  // namespace
}  // namespace Quintara::Economy::Ads
