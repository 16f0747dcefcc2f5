/*
 * Steps a Runtime by hand and checks, between frames, what tweens, sequences, an animator and
 * timeline directors have asked of it. There are two kinds of request: the next frame at once,
 * read through Asked, and a frame at a later time, read through AskedIn. Each test sets up an
 * animation, runs frames with Step and reads both, so a check sees what the last frame left or
 * what a call made since then has asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/tests/AnimTestSupport.h"
#include "engine/core/GameObject.h"

// What the animations ask of the frame loop: a frame at the frame rate while they move, the time
// of their next change while they wait, nothing once they rest.

using namespace Engine;

namespace {

constexpr double kDt = 1.0 / 64.0;  // exact in binary: a 0.5 s animation ends in frame 32
constexpr double kNothing = 1e299;  // FrameWantedAt() above this: no time was asked for

// The base's runtime is constructed before these members, so the object is created while a runtime
// exists. The tweens of all tests here write to value, which starts at 0.
struct FrameRequestFixture : AnimTest::RuntimeFixture {
    GameObject* object = GameObject::Create("object");
    float value = 0.0f;

    bool Asked() const { return runtime->FrameRequested(); }
    // The real-clock time asked for, relative to now; negative when none was.
    double AskedIn() const {
        const double at = runtime->FrameWantedAt();
        // FrameWantedAt is a point on the real clock, so the current real time is taken off to get
        // a wait in seconds.
        return at > kNothing ? -1.0 : at - Time::realtimeSinceStartup;
    }
    // At rest means both kinds of request are absent: no next frame and no later time.
    void ExpectNothingAsked(const std::string& what) const {
        EXPECT_FALSE(Asked()) << what;
        EXPECT_LT(AskedIn(), 0.0) << what;
    }

    // The tween reads and writes value through this fixture, so a second tween carries on from
    // where the first left it. Linear ease makes the value follow the elapsed time evenly.
    std::shared_ptr<PropertyTween<float>> ValueTo(float end, float duration) {
        auto tween = Tweens::To<float>(
            Ref<Object>(object), [this] { return value; }, [this](const float& v) { value = v; }, end, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }
};

TEST_F(FrameRequestFixture, ATweenAsksForEveryFrameItMovesAndNothingOnceItIsDoneOrPaused) {
    auto tween = ValueTo(1.0f, 0.5f);
    EXPECT_TRUE(Asked()) << "made outside a frame: the first frame that moves it is asked for";
    // 31 frames of 1/64 s reach 0.484375 s, just short of the 0.5 s end; the step after the loop
    // is the 32nd and completes the tween.
    for (int i = 0; i < 31; ++i) {
        Step(kDt);
        ASSERT_TRUE(Asked()) << "frame " << i << " value " << value;
    }
    ASSERT_TRUE(tween->IsActive());
    Step(kDt);
    EXPECT_FALSE(tween->IsActive()) << "completed";
    EXPECT_FLOAT_EQ(value, 1.0f);
    ExpectNothingAsked("a finished tween");

    // Runs down from the 1 that the first tween left, which is why the later check expects a value
    // below the held one.
    auto paused = ValueTo(0.0f, 1.0f);
    Step(kDt);
    Step(kDt);
    paused->Pause();
    // The frame before the pause may already have asked for this one, so it has to run before rest
    // can be checked.
    Step(kDt);
    ExpectNothingAsked("a paused tween");
    const float held = value;
    paused->Play();
    EXPECT_TRUE(Asked()) << "played again: the next frame moves it";
    Step(kDt);
    EXPECT_TRUE(Asked());
    EXPECT_LT(value, held);
    paused->Kill();
    Step(kDt);
    ExpectNothingAsked("a killed tween");
}

TEST_F(FrameRequestFixture, ATweenInItsDelayAsksForTheTimeTheDelayEnds) {
    struct Case {
        const char* name;
        float timeScale;
        bool unscaled;
        double askedIn;  // after 0.1 s of a 1 s delay; negative: nothing
    };
    // Expected waits are in real seconds. At full speed 0.1 s of the delay is used and 0.9 s is
    // left. At half speed the same step uses only 0.05 s, and the 0.95 s left take 0.95 / 0.5 =
    // 1.9 s. With time stopped a scaled delay never ends, so no time is asked for, while an
    // unscaled one still runs.
    const Case cases[] = {
        {"scaled time", 1.0f, false, 0.9},
        {"half speed", 0.5f, false, 1.9},
        {"stopped time", 0.0f, false, -1.0},
        {"unscaled while time stands", 0.0f, true, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale = 1.0f;
        Time::timeScale = c.timeScale;
        auto tween = ValueTo(1.0f, 0.5f);
        tween->SetDelay(1.0f).SetUnscaledTime(c.unscaled);
        Step(0.1);
        EXPECT_FALSE(Asked()) << "nothing moves during the delay";
        if (c.askedIn < 0)
            EXPECT_LT(AskedIn(), 0.0);
        else
            EXPECT_NEAR(AskedIn(), c.askedIn, 1e-4);
        // Killed so that its request cannot be mistaken for one made by the next case's tween.
        tween->Kill();
    }
    // The scale is static and the last case leaves it at 0, so it is put back for whatever runs
    // next.
    Time::timeScale = 1.0f;
}

TEST_F(FrameRequestFixture, ASequenceAsksThroughItsIntervalsUntilItsEnd) {
    auto sequence = Tweens::NewSequence();
    sequence->Append(ValueTo(1.0f, 0.2f)).AppendInterval(0.3f).Append(ValueTo(0.0f, 0.2f));
    int asked = 0;
    // The limit of 60 frames keeps a sequence that fails to end from hanging the test.
    for (int i = 0; i < 60 && sequence->IsActive(); ++i) {
        Step(0.0625);
        if (Asked()) ++asked;
    }
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_NEAR(value, 0.0f, 1e-6f);
    // An interval, unlike a tween's delay, asks for every frame: frames 4 to 7 end inside it, at
    // 0.25 to 0.4375 s, and count among the 11.
    EXPECT_EQ(asked, 11) << "0.7 s in 12 frames of 0.0625 s: all but the last ask for the next";
    ExpectNothingAsked("a finished sequence");
}

// A cell-like controller: "Idle" and "Painted" pose nothing, "Paint" plays 0.5 s, "Spinning"
// loops while "Spin" is set, "Wait" marks 0.4 s of time and then goes to "Idle", "Hidden" loops
// a still pose.
std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Paint");
    c->AddTrigger("Wait");
    c->AddTrigger("Hide");
    c->AddBool("Spin");
    c->AddState("Idle", {"idle", 1.0f, true, nullptr});
    c->AddState("Paint", {"paint", 0.5f, false, [](GameObject& o, float t) {
                              o.rectTransform.localScale = {1.0f + t, 1.0f + t};
                          }});
    c->AddState("Painted", {"painted", 1.0f, true, nullptr});
    c->AddState("Spinning", {"spin", 1.0f, true, [](GameObject& o, float t) {
                                 o.rectTransform.localScale = {1.0f + t, 1.0f};
                             }});
    c->AddState("Wait", {"wait", 0.4f, false, nullptr});
    // The last argument marks the pose as still: it is applied on entry and then does not change,
    // although the clip loops.
    c->AddState("Hidden", {"hidden", 1.0f, true,
                           [](GameObject& o, float) {
                               o.rectTransform.localScale = {0, 0};
                           },
                           true});
    // An empty source name lets the transition start from whichever state is current; the test
    // below takes such transitions from Idle, Painted and Hidden.
    c->AddTransition("", "Paint").When("Paint");
    // Exit time is a fraction of the clip's length, so 1.0 means 0.5 s here and 0.4 s for Wait.
    c->AddTransition("Paint", "Painted").WithExitTime(1.0f);
    c->AddTransition("", "Wait").When("Wait");
    c->AddTransition("Wait", "Idle").WithExitTime(1.0f);
    c->AddTransition("", "Hidden").When("Hide");
    // Spin is a bool and stays set, so this condition still holds once Spinning is reached; ruling
    // out a transition to itself keeps the state from being entered again and again.
    c->AddTransition("", "Spinning").When("Spin").CanTransitionToSelf(false);
    c->AddTransition("Spinning", "Idle").When("Spin", false);
    return c;
}

TEST_F(FrameRequestFixture, AnAnimatorAsksWhileAClipPlaysOrATransitionIsDueAndRestsOtherwise) {
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(Controller());
    Step(kDt);
    ExpectNothingAsked("the idle state holds a still pose");
    EXPECT_LT(animator->NextChangeIn(), 0.0f);

    animator->SetTrigger("Paint");
    EXPECT_TRUE(Asked()) << "a trigger set between frames asks for the frame that takes it";
    // The frame that takes the trigger enters Paint at time 0, so these 32 frames only reach 31/64
    // s. The 33rd, after the loop, reaches 0.5 s and moves on to Painted.
    for (int i = 0; i < 32; ++i) {
        Step(kDt);
        ASSERT_TRUE(Asked()) << "painting, frame " << i;
    }
    Step(kDt);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Painted");
    ExpectNothingAsked("painted: its clip has ended");

    animator->SetTrigger("Wait");
    Step(kDt);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Wait");
    EXPECT_FALSE(Asked()) << "a state that only marks time changes nothing while it waits";
    EXPECT_NEAR(AskedIn(), 0.4, 1e-4) << "but its exit time is asked for";
    // One long frame covers the whole wait and takes the exit transition.
    Step(0.4);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    ExpectNothingAsked("back at rest");

    animator->SetTrigger("Hide");
    Step(kDt);
    EXPECT_EQ(object->rectTransform.localScale, Vector2(0, 0));
    EXPECT_TRUE(Asked()) << "a still pose's first frame";
    Step(kDt);
    ExpectNothingAsked("a looping still pose changes nothing");

    animator->SetBool("Spin", true);
    // 90 frames are about 1.4 s, enough to pass the end of the 1 s clip and show that looping
    // round does not stop the requests.
    for (int i = 0; i < 90; ++i) {
        Step(kDt);
        ASSERT_TRUE(Asked()) << "a looping clip never ends, frame " << i;
    }
    animator->speed = 0.0f;
    Step(kDt);
    ExpectNothingAsked("an animator at speed 0 stands still");
    animator->speed = 1.0f;
    animator->SetEnabled(false);
    // Clearing Spin makes the transition to Idle due, but a disabled animator neither takes it nor
    // asks for a frame; it is taken in the first frame after enabling.
    animator->SetBool("Spin", false);
    Step(kDt);
    ExpectNothingAsked("a disabled animator");
    animator->SetEnabled(true);
    EXPECT_TRUE(Asked()) << "enabled again with a transition due";
    Step(kDt);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

// A clip on one track, doing nothing: the director's own requests are what is looked at.
class QuietClip : public TimelineClipAsset {
public:
    std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelineDirector&) override {
        return std::make_unique<TimelineClipBehaviour>();
    }
};

TEST_F(FrameRequestFixture, ADirectorAsksWhilePlayingAndNothingWhenHeldPausedOrStopped) {
    struct Case {
        const char* name;
        DirectorWrapMode mode;
        bool asksAfterTheEnd;
    };
    const Case cases[] = {
        {"none", DirectorWrapMode::None, false},
        {"hold", DirectorWrapMode::Hold, false},
        {"loop", DirectorWrapMode::Loop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* holder = GameObject::Create(c.name);
        auto* director = holder->AddComponent<TimelineDirector>();
        director->playableAsset = std::make_shared<TimelineAsset>();
        director->playableAsset->AddTrack("Track").AddClip(std::make_shared<QuietClip>(), 0.0, 0.5);
        director->extrapolationMode = c.mode;
        Step(kDt);
        ExpectNothingAsked("not played yet");
        director->Play();
        EXPECT_TRUE(Asked()) << "Play asks for the frame that moves the playhead";
        for (int i = 0; i < 31; ++i) {
            Step(kDt);
            ASSERT_TRUE(Asked()) << "frame " << i << " at " << director->time();
        }
        // The first of these frames is the 32nd and brings the playhead to 0.5 s; the second shows
        // that the answer stays the same afterwards. Only the looping director goes on asking.
        for (int i = 0; i < 2; ++i) {
            Step(kDt);
            EXPECT_EQ(Asked(), c.asksAfterTheEnd) << "at the end, frame " << i;
            EXPECT_LT(AskedIn(), 0.0);
        }
        // The other two modes are already at rest here, so only the looping director has requests
        // that a pause can end.
        if (c.mode == DirectorWrapMode::Loop) {
            director->Pause();
            Step(kDt);
            ExpectNothingAsked("paused");
        }
        Destroy(holder);
        Step(kDt);
    }
}

}  // namespace
