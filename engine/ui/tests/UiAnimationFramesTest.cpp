/*
 * Measures how many frames particle emitters, scroll rectangles and tint fades request before they
 * come to rest. Each test sets a widget moving, steps the runtime by a fixed time and reads the
 * request left after each step, mostly through FramesUntilRest. The widget must also end in its
 * exact final state, since stopping too early would leave it short of its goal.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

// What the moving widgets ask of the frame loop, on a loop with no UI system attached (whose
// frames that draw ask for the next of their own): a frame while they move, nothing at rest.

namespace {

using Engine::GameObject;
using Engine::Vector2;

// A power of two is exact in binary, so durations such as 0.5 s and 0.125 s are exactly 32 and 8
// steps and the frame counts can be tested for equality.
constexpr double kDt = 1.0 / 64.0;

class UiAnimationFramesTest : public ::testing::Test {
protected:
    // There is no renderer here to take a size from, so the canvas is given one directly.
    UiAnimationFramesTest() { Engine::Canvas::SetScreenSize(540, 960); }

    bool Asked() const { return runtime.FrameRequested(); }
    // A wanted time of 1e299 or later counts as no request.
    bool TimeAsked() const { return runtime.FrameWantedAt() < 1e299; }
    // Steps until a frame asks for nothing (at most `maxFrames`); returns the frames that asked.
    int FramesUntilRest(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            runtime.Step(kDt);
            EXPECT_FALSE(TimeAsked()) << "a moving widget asks for frames, not times";
            if (!Asked()) return i;
        }
        return maxFrames;
    }

    Engine::Runtime runtime;
};

TEST_F(UiAnimationFramesTest, AnEmitterAsksWhileItsParticlesLiveAndNotOnceTheyAreGone) {
    auto* object = GameObject::Create("Stars");
    auto* emitter = object->AddComponent<Engine::ParticleEmitter>();
    emitter->lifetime = 0.5f;
    runtime.Step(kDt);
    EXPECT_FALSE(Asked()) << "nothing emitted";
    emitter->Emit(6);
    EXPECT_TRUE(Asked()) << "a burst made between frames asks for the frame that moves it";
    EXPECT_EQ(FramesUntilRest(100), 31) << "a 0.5 s life in 1/64 s frames: the 32nd ends it";
    EXPECT_FALSE(emitter->IsEmitting());

    // The second burst is cut short: without Clear it would keep asking for about 30 more frames.
    emitter->Emit(3);
    runtime.Step(kDt);
    EXPECT_TRUE(Asked());
    emitter->Clear();
    runtime.Step(kDt);
    EXPECT_FALSE(Asked()) << "cleared";
}

TEST_F(UiAnimationFramesTest, AScrollRectAsksWhileItGlidesOrSpringsBackAndRestsInBounds) {
    struct Case {
        const char* name;
        float startY;  // the content's position; 0 shows its top edge
        Vector2 velocity;
        // At 64 frames a second, 150 to 260 frames are about 2.3 to 4.1 seconds.
        int minFrames, maxFrames;
    };
    const Case cases[] = {
        {"at rest", 0.0f, {0, 0}, 0, 0},
        {"a released fling glides and slows", 0.0f, {0, 1000}, 150, 260},
        {"pulled past the top springs back", -100.0f, {0, 0}, 5, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        auto* view = GameObject::Create("View", root);
        view->rectTransform.anchorMin = view->rectTransform.anchorMax = view->rectTransform.pivot = {0, 0};
        view->rectTransform.sizeDelta = {400, 400};
        auto* content = GameObject::Create("Content", view);
        content->rectTransform.anchorMin = {0, 1};
        content->rectTransform.anchorMax = {1, 1};
        content->rectTransform.pivot = {0.5f, 1};
        // The content is 1600 high in a view of 400 and hangs from its top edge, so it can scroll
        // by 1200. A negative y leaves a gap at the top.
        content->rectTransform.sizeDelta = {0, 1600};
        content->rectTransform.anchoredPosition = {0, c.startY};
        auto* scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->SetVelocity(c.velocity);
        // The cap lies above the largest maxFrames, so a scroll that never settles returns 400 and
        // fails the upper check.
        const int frames = FramesUntilRest(400);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(scroll->velocity().y, 0.0f);
        EXPECT_GE(content->rectTransform.anchoredPosition.y, 0.0f) << "in bounds";
        const float rest = content->rectTransform.anchoredPosition.y;
        runtime.Step(kDt);
        EXPECT_FALSE(Asked());
        // Compared exactly: a widget that asks for no frames must not creep on when one is run
        // anyway.
        EXPECT_EQ(content->rectTransform.anchoredPosition.y, rest);
        // Removes this case's widgets so that their requests cannot count in the next one.
        Engine::Destroy(root);
        runtime.Step(kDt);
    }
}

TEST_F(UiAnimationFramesTest, ATintFadeAsksUntilItReachesTheNewTint) {
    auto* object = GameObject::Create("Button");
    auto* image = object->AddComponent<Engine::Image>();
    auto* selectable = object->AddComponent<Engine::Selectable>();
    selectable->colors.fadeDuration = 0.125f;
    runtime.Step(kDt);
    EXPECT_FALSE(Asked()) << "normal and shown so";
    Engine::PointerEventData press;
    selectable->OnPointerDown(press);
    // The press itself is an input, whose frame the loop runs anyway; the fade's frames follow.
    EXPECT_EQ(FramesUntilRest(100), 7) << "0.125 s in 1/64 s frames: the 8th reaches the tint";
    // The fade has to land on the target exactly, not merely close to it.
    EXPECT_EQ(image->Tint(), selectable->colors.pressedColor);
    selectable->OnPointerUp(press);
    EXPECT_EQ(FramesUntilRest(100), 7);
    EXPECT_EQ(image->Tint(), selectable->colors.normalColor);
}

}  // namespace
