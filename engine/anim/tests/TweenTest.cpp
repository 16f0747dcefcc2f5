/*
 * Checks tweens and sequences by stepping the frame loop and reading the values they write. Most
 * tests drive a Dial, a component with one plain value, through DialTo, whose linear ease makes
 * the expected numbers simple proportions and whose setter counts writes. A tween made between
 * frames moves on the next Step, reads its start value when it begins, and ends by completing, by
 * being killed or by losing its target. Sequences place tweens and callbacks on one time line and
 * take over control of them. The later tests cover the shortcuts for layout, images, groups and
 * rotation, then shutdown and integers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/anim/tests/AnimTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

using namespace Engine;

namespace {

// A component with one value, standing for anything a tween may drive.
class Dial : public Component {
public:
    float value = 0.0f;
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v; }

private:
    // Starts at 1 so that a tween to 0 has a change to show.
    float volume_ = 1.0f;
};

struct TweenFixture : AnimTest::RuntimeFixture {
    GameObject* object = GameObject::Create("object");
    Dial* dial = object->AddComponent<Dial>();

    int writes = 0;

    // A linear tween of the dial's value, counting every write. It writes through a plain
    // pointer, so a write after the dial is gone shows up as a use after free.
    std::shared_ptr<PropertyTween<float>> DialTo(float end, float duration) {
        // Copies the pointer, so the closures hold this dial and do not read the fixture's member
        // later. The Ref passed as the target is what lets the tween notice that the dial has
        // gone.
        Dial* d = dial;
        auto tween = Tweens::To<float>(
            Ref<Object>(d), [d] { return d->value; },
            [this, d](const float& v) {
                d->value = v;
                ++writes;
            },
            end, duration);
        // Replaces the default OutQuad, under which the halfway value would be 75% of the way and
        // not 50%.
        tween->SetEase(Ease::Linear);
        return tween;
    }
};

TEST_F(TweenFixture, PlaysFromTheFrameAfterItsCreationAndCompletesOnce) {
    dial->value = 2.0f;
    int completed = 0, killed = 0;
    auto tween = DialTo(6.0f, 1.0f);
    tween->OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // Creating a tween must not write anything; the first write comes with the first Step.
    EXPECT_EQ(writes, 0);

    Step(0.25);
    // A quarter of the way from 2 to 6: 2 + 4 * 0.25 = 3.
    EXPECT_FLOAT_EQ(dial->value, 3.0f);
    Step(0.5);
    EXPECT_FLOAT_EQ(dial->value, 5.0f);
    EXPECT_FLOAT_EQ(tween->Elapsed(), 0.75f);
    Step(0.5);  // overshooting the end lands exactly on it
    EXPECT_FLOAT_EQ(dial->value, 6.0f);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());
    // One more frame after the end shows that neither callback runs again and that the finished
    // tween has left the active list.
    Step(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    auto tween =
        Tweens::To<float>([this] { return dial->value; }, [this](const float& v) { dial->value = v; }, 10.0f, 1.0f);
    EXPECT_EQ(tween->GetEase(), Ease::OutQuad);
    Step(0.5);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, and 0.75 * 10 = 7.5.
    EXPECT_FLOAT_EQ(dial->value, 7.5f);
}

// A behaviour that makes a tween in its Update on the first frame.
class Starter : public Behaviour {
public:
    Dial* dial = nullptr;
    std::shared_ptr<Tween> made;

protected:
    void Update() override {
        // Without this check a new tween would be made each frame.
        if (made) return;
        Ref<Dial> ref(dial);
        made = Tweens::To<float>(
            Ref<Object>(ref), [ref] { return ref->value; }, [ref](const float& v) { ref->value = v; }, 1.0f, 1.0f);
        made->SetEase(Ease::Linear);
    }
};

TEST_F(TweenFixture, ATweenMadeDuringAFrameFirstMovesInTheNextFrame) {
    // The component is added before the first Step, so its Update makes the tween while that frame
    // is running.
    object->AddComponent<Starter>()->dial = dial;
    Step(0.1);  // Start + Update: the tween is made
    EXPECT_FLOAT_EQ(dial->value, 0.0f);
    // Had the tween also moved in the frame that made it, the dial would read 0.2 here and not
    // 0.1.
    Step(0.1);
    EXPECT_FLOAT_EQ(dial->value, 0.1f);
}

TEST_F(TweenFixture, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    auto tween = DialTo(10.0f, 1.0f);
    tween->SetDelay(0.5f);
    Step(0.25);
    EXPECT_EQ(writes, 0);
    // A start value taken at creation would be 0 and give 2.5 after the next step; read at the end
    // of the delay it is 6, which gives 6 + 4 * 0.25 = 7.
    dial->value = 6.0f;  // changed during the delay: the tween starts from here
    Step(0.5);           // 0.25 s past the delay
    EXPECT_FLOAT_EQ(dial->value, 7.0f);
    Step(0.75);
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    EXPECT_FALSE(tween->IsActive());
}

// One row of the loop table. The first number of each timeline pair is total elapsed time, not the
// size of a step.
struct LoopCase {
    const char* name;
    // -1 loops without end.
    int loops;
    LoopType type;
    std::vector<std::pair<double, float>> timeline;  // elapsed seconds -> value, 0 -> 10 over 1 s
    int stepCompletes;                               // after the whole timeline
    bool activeAtEnd;
};

// In the yoyo rows odd-numbered loops run 0 to 10 and even ones 10 to 0: at 1.25 the second loop
// is a quarter of the way back, 7.5. Two loops therefore end at 0 and three at 10. A single step
// may finish several loops: 2.5 s in one go gives two step-completes and leaves the third loop at
// 5.
TEST_F(TweenFixture, LoopsRestartOrYoyo) {
    const std::vector<LoopCase> cases = {
        {"restart x2", 2, LoopType::Restart, {{0.5, 5.0f}, {1.25, 2.5f}, {1.75, 7.5f}, {2.0, 10.0f}}, 2, false},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.5, 5.0f}, {1.25, 7.5f}, {1.75, 2.5f}, {2.0, 0.0f}}, 2, false},
        {"yoyo x3", 3, LoopType::Yoyo, {{1.5, 5.0f}, {2.25, 2.5f}, {3.5, 10.0f}}, 3, false},
        {"forever", -1, LoopType::Restart, {{0.5, 5.0f}, {10.25, 2.5f}}, 10, true},
        {"one big step over two loops", 3, LoopType::Restart, {{2.5, 5.0f}}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dial->value = 0.0f;
        int stepCompletes = 0;
        auto tween = DialTo(10.0f, 1.0f);
        tween->SetLoops(c.loops, c.type).OnStepComplete([&] { ++stepCompletes; });
        double now = 0.0;
        for (const auto& [at, value] : c.timeline) {
            // Turns the absolute time of the entry into the step still missing since the previous
            // one.
            Step(at - now);
            now = at;
            EXPECT_NEAR(dial->value, value, 1e-4f) << "at " << at;
        }
        EXPECT_EQ(stepCompletes, c.stepCompletes);
        EXPECT_EQ(tween->IsActive(), c.activeAtEnd);
        // The endless case and the one cut short are still active here and would go on writing to
        // the dial in the next case.
        tween->Kill();
    }
}

TEST_F(TweenFixture, KillStopsWhereItIsOrCompletes) {
    struct Case {
        const char* name;
        int loops;
        bool complete;
        float expected;
        int completes;
    };
    // A plain kill leaves the dial at 2.5, a quarter of the way. A completing kill first writes 10
    // and fires OnComplete; for an endless loop that is the end of the current loop, as there is
    // no last one. OnKill fires once in both.
    const Case cases[] = {
        {"kill", 1, false, 2.5f, 0},
        {"kill completing", 1, true, 10.0f, 1},
        {"kill completing an endless loop ends the loop it is in", -1, true, 10.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dial->value = 0.0f;
        int completes = 0, kills = 0;
        auto tween = DialTo(10.0f, 1.0f);
        tween->SetLoops(c.loops).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Step(0.25);
        tween->Kill(c.complete);
        tween->Kill(c.complete);  // a second kill does nothing
        EXPECT_FLOAT_EQ(dial->value, c.expected);
        // Remembers the count after the kill, whose own final write is allowed, so that the
        // following step can be shown to add none.
        const int written = writes;
        Step(0.25);
        EXPECT_EQ(writes, written);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenFixture, KillByTargetOnlyTouchesThatTargetsTweensAndMayRunFromACallback) {
    Dial* other = GameObject::Create("other")->AddComponent<Dial>();
    auto mine = DialTo(10.0f, 1.0f);
    auto theirs = Tweens::To<float>(
        Ref<Object>(other), [other] { return other->value; }, [other](const float& v) { other->value = v; }, 10.0f,
        1.0f);
    // A tween that kills the dial's tweens from its own update.
    auto killer = Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f);
    int killedByCallback = -1;
    // Kill returns the number of tweens it ended. Calling it here removes a tween while the runner
    // is in the middle of updating them.
    killer->OnUpdate([&] { killedByCallback = Tweens::Kill(dial, true); });
    Step(0.25);
    EXPECT_EQ(killedByCallback, 1);
    EXPECT_FALSE(mine->IsActive());
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    EXPECT_TRUE(theirs->IsActive());
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the killer
}

TEST_F(TweenFixture, UnscaledTweensMoveWhileTimeScaleIsZero) {
    Dial* other = GameObject::Create("other")->AddComponent<Dial>();
    auto scaled = DialTo(10.0f, 1.0f);
    auto unscaled = Tweens::To<float>(
        Ref<Object>(other), [other] { return other->value; }, [other](const float& v) { other->value = v; }, 10.0f,
        1.0f);
    unscaled->SetEase(Ease::Linear).SetUnscaledTime();
    // With time stopped the scaled tween makes no writes at all, not even of its start value.
    Time::timeScale = 0.0f;
    Step(0.5);
    EXPECT_EQ(writes, 0);
    EXPECT_FLOAT_EQ(other->value, 5.0f);
    // Half speed separates the two clocks: the scaled tween gains 0.5 * 0.5 = 0.25 s and reads
    // 2.5, while the other gains the full 0.5 s and finishes at 10.
    Time::timeScale = 0.5f;
    Step(0.5);
    EXPECT_FLOAT_EQ(dial->value, 2.5f);
    EXPECT_FLOAT_EQ(other->value, 10.0f);
}

TEST_F(TweenFixture, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
    int completes = 0, kills = 0;
    auto tween = DialTo(10.0f, 1.0f);
    tween->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Step(0.25);
    Destroy(object);
    Step(0.25);  // the object still exists during the frame it is destroyed in
    EXPECT_EQ(writes, 2);
    Step(0.25);  // gone now: the tween must not write to it
    EXPECT_FALSE(tween->IsActive());
    // Losing the target counts as a kill and not as a completion.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(writes, 2);
    Step(1.0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The second part's target is destroyed while the first part is still running. The sequence must
// end instead of carrying on to the callback at 2 s.
TEST_F(TweenFixture, ASequenceWithAPartOnADestroyedTargetStopsBeforeItsLaterCallbacks) {
    Dial* other = GameObject::Create("other")->AddComponent<Dial>();
    bool lateCallback = false;
    auto sequence = Tweens::NewSequence();
    sequence->Append(DialTo(1.0f, 1.0f))
        .Append(Tweens::To<float>(
            Ref<Object>(other), [other] { return other->value; }, [other](const float& v) { other->value = v; }, 1.0f,
            1.0f))
        .AppendCallback([&] { lateCallback = true; });
    Step(0.5);
    Destroy(other->gameObject());
    // 30 steps of 0.1 s go well past the 2 s length, so a callback that was going to run would
    // have done so.
    Step(0.1, 30);
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_FALSE(lateCallback);
}

TEST_F(TweenFixture, SequenceTimingOfAppendJoinInsertIntervalAndCallbacks) {
    Dial* a = dial;
    Dial* b = GameObject::Create("b")->AddComponent<Dial>();
    Dial* c = GameObject::Create("c")->AddComponent<Dial>();
    int bWrites = 0;
    // Like DialTo but for a chosen dial, and counting writes to b alone.
    auto linear = [&bWrites, b](Dial* d, float end, float duration) {
        auto t = Tweens::To<float>(
            Ref<Object>(d), [d] { return d->value; },
            [&bWrites, b, d](const float& v) {
                d->value = v;
                if (d == b) ++bWrites;
            },
            end, duration);
        t->SetEase(Ease::Linear);
        return t;
    };
    std::vector<std::string> calls;
    auto sequence = Tweens::NewSequence();
    sequence
        ->Append(linear(a, 10.0f, 1.0f))  // a: 0 .. 1
        .AppendInterval(0.5f)             // 1 .. 1.5
        .Append(linear(b, 10.0f, 1.0f))   // b: 1.5 .. 2.5
        .Join(linear(c, 10.0f, 0.5f))     // c: 1.5 .. 2
        .InsertCallback(0.25f, [&] { calls.push_back("early"); })
        .AppendCallback([&] { calls.push_back("end"); });
    bool done = false;
    sequence->OnComplete([&] { done = true; });
    // c joins at b's start and is shorter, so it adds nothing to the length: 1 + 0.5 + 1 = 2.5.
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);

    // State after reaching time at: the three dial values and how many callbacks have run so far.
    struct Expect {
        double at;
        float a, b, c;
        std::size_t calls;
    };
    // At 1.75, b and c are both 0.25 s in; b is a quarter of the way through its 1 s (2.5), c
    // halfway through its 0.5 s (5). The row at 2.75 lies past the end, so it shows the final
    // values and the second callback.
    const Expect timeline[] = {
        {0.2, 2.0f, 0.0f, 0.0f, 0},   {0.5, 5.0f, 0.0f, 0.0f, 1},    {1.25, 10.0f, 0.0f, 0.0f, 1},
        {1.75, 10.0f, 2.5f, 5.0f, 1}, {2.25, 10.0f, 7.5f, 10.0f, 1}, {2.75, 10.0f, 10.0f, 10.0f, 2},
    };
    double now = 0.0;
    for (const auto& e : timeline) {
        Step(e.at - now);
        now = e.at;
        SCOPED_TRACE(e.at);
        EXPECT_NEAR(a->value, e.a, 1e-4f);
        EXPECT_NEAR(b->value, e.b, 1e-4f);
        EXPECT_NEAR(c->value, e.c, 1e-4f);
        EXPECT_EQ(calls.size(), e.calls);
    }
    // b is reached in the steps ending at 1.75, 2.25 and 2.75, hence three writes and none
    // earlier.
    EXPECT_EQ(bWrites, 3) << "parts not yet reached leave their targets alone";
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "end"}));
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenFixture, SequencedPartsOnOnePropertyContinueFromEachOtherAndRestartLoopsRewind) {
    auto sequence = Tweens::NewSequence();
    sequence->Append(DialTo(10.0f, 1.0f)).Append(DialTo(4.0f, 1.0f)).SetLoops(2, LoopType::Restart);
    int loopCallbacks = 0;
    // A callback at time 0 has to fire at the start of the second loop as well as the first, hence
    // a count of 2.
    sequence->InsertCallback(0.0f, [&] { ++loopCallbacks; });
    Step(0.5);
    EXPECT_FLOAT_EQ(dial->value, 5.0f);  // the second part does not write during the first
    Step(1.0);
    // The second part starts from 10, the value the first one left, and not from the 0 the dial
    // had at creation: 10 + (4 - 10) * 0.5 = 7.
    EXPECT_FLOAT_EQ(dial->value, 7.0f);  // from 10 towards 4
    Step(1.0);
    // At 2.5 s the second loop is 0.5 s in. Going back to 0 means undoing both parts, not just
    // repeating the first.
    EXPECT_FLOAT_EQ(dial->value, 5.0f);  // the second loop starts again from 0
    EXPECT_EQ(loopCallbacks, 2);
    // At 3.0 s the playhead is exactly on the border between the parts, where the dial must hold
    // the first part's end value.
    Step(0.5);
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    Step(1.0);
    EXPECT_FLOAT_EQ(dial->value, 4.0f);
    EXPECT_FALSE(sequence->IsActive());
}

// The way back mirrors the way out: 2.5 s corresponds to 1.5 s on the sequence, giving 7 again,
// and 3.5 s to 0.5 s, giving 5.
TEST_F(TweenFixture, YoyoSequencesPlayTheirPartsBackwardsInReverseOrder) {
    std::vector<float> atCallback;
    auto sequence = Tweens::NewSequence();
    sequence->Append(DialTo(10.0f, 1.0f)).Append(DialTo(4.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // The first step jumps from 0 to 1.5 and leaves the dial at 7, yet the callback must see 10.
    // So a large step has to bring the parts to the callback's own time before running it.
    sequence->InsertCallback(1.0f, [&] { atCallback.push_back(dial->value); });
    const std::pair<double, float> timeline[] = {{1.5, 7.0f}, {2.5, 7.0f}, {3.5, 5.0f}, {4.0, 0.0f}};
    double now = 0.0;
    for (const auto& [at, value] : timeline) {
        Step(at - now);
        now = at;
        EXPECT_NEAR(dial->value, value, 1e-4f) << "at " << at;
    }
    // Passed once each way; going back, the second part was already back at its start.
    EXPECT_EQ(atCallback, (std::vector<float>{10.0f, 10.0f}));
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenFixture, RewindRestoresTheStartAndPausesUntilPlayed) {
    dial->value = 1.0f;
    auto sequence = Tweens::NewSequence();
    sequence->Append(DialTo(5.0f, 1.0f));
    Step(0.5);
    EXPECT_FLOAT_EQ(dial->value, 3.0f);
    // Writes the start value back at once, without waiting for a frame, and leaves the sequence
    // paused, so the next Step changes nothing.
    sequence->Rewind();
    EXPECT_FLOAT_EQ(dial->value, 1.0f);
    Step(0.5);
    EXPECT_FLOAT_EQ(dial->value, 1.0f);
    sequence->Play();
    // Counting starts again from 0 after the rewind: 1 + 4 * 0.25 = 2.
    Step(0.25);
    EXPECT_FLOAT_EQ(dial->value, 2.0f);
    sequence->Rewind();
    // A plain kill after a rewind must leave the restored value as it is.
    sequence->Kill();
    EXPECT_FLOAT_EQ(dial->value, 1.0f);
}

// Once appended, a tween belongs to that sequence: a second one refuses it, and killing it
// directly only logs a warning. The set of parts is fixed as soon as the sequence has started.
TEST_F(TweenFixture, PartsCannotBeAddedTwiceOrToAStartedSequenceOrControlledAlone) {
    Engine::Testing::LogCapture log;
    auto part = DialTo(1.0f, 1.0f);
    auto first = Tweens::NewSequence();
    auto second = Tweens::NewSequence();
    first->Append(part);
    second->Append(part);
    EXPECT_EQ(second->PartCount(), 0u);
    part->Kill();
    EXPECT_TRUE(part->IsActive());
    EXPECT_TRUE(log.Contains(LogType::Warning, "controlled by its sequence"));
    // This first step is what starts the sequence, so the Append after it must be refused with an
    // error.
    Step(0.25);
    first->Append(DialTo(2.0f, 1.0f));
    EXPECT_EQ(first->PartCount(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "before the sequence starts"));
    // Ending the sequence ends its parts as well, which a direct Kill on the part could not do.
    first->Kill();
    EXPECT_FALSE(part->IsActive());
}

TEST_F(TweenFixture, MovePlacesThePivotAtACanvasPointUnderScaledParents) {
    Canvas::SetScreenSize(1080, 1920);
    GameObject* root = GameObject::Create("canvas");
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("panel", root);
    // An offset together with a different scale on each axis makes the panel's local space clearly
    // unlike canvas space, so mixing the two up would miss the target.
    panel->rectTransform.anchoredPosition = {100.0f, -50.0f};
    panel->rectTransform.localScale = {2.0f, 0.5f};
    GameObject* item = GameObject::Create("item", panel);
    // A pivot away from the centre shows that the pivot itself, and not the middle of the
    // rectangle, is placed at the target.
    item->rectTransform.pivot = {0.0f, 1.0f};
    item->rectTransform.anchorMin = {0.0f, 0.0f};
    item->rectTransform.anchorMax = {0.0f, 0.0f};

    auto move = Tweens::MoveTo(*item, {300.0f, 700.0f}, 1.0f);
    move->SetEase(Ease::Linear);
    Step(0.5);
    // Read after a Step, because the start value is not known until the tween has begun.
    const Vector2 start = move->StartValue();
    Step(0.5);
    // Finds the pivot in the item's own rectangle as origin plus size times pivot, then converts
    // it to canvas space. For the pivot (0, 1) that is (r.x, r.y + r.height).
    auto pivotOf = [&] {
        const auto space = *RectLayout::SpaceOf(*item);
        const Rect r = space.rect;
        return space.ToCanvas(
            {r.x + r.width * item->rectTransform.pivot.x, r.y + r.height * item->rectTransform.pivot.y});
    };
    const Vector2 end = pivotOf();
    EXPECT_NEAR(end.x, 300.0f, 1e-3f);
    EXPECT_NEAR(end.y, 700.0f, 1e-3f);
    // Halfway it was halfway in canvas space, whatever the parents' scale.
    auto back = Tweens::MoveTo(*item, start, 1.0f);
    back->SetEase(Ease::Linear);
    Step(0.5);
    // The way back is sampled at half time; a linear move in canvas space must be at the mean of
    // both end points, for x and for y.
    const Vector2 mid = pivotOf();
    EXPECT_NEAR(mid.x, (300.0f + start.x) / 2.0f, 1e-3f);
    EXPECT_NEAR(mid.y, (700.0f + start.y) / 2.0f, 1e-3f);
}

// Runs the shortcuts together on one object, so a tween that wrote to a neighbour's property would
// spoil another's final value.
TEST_F(TweenFixture, PropertyShortcutsWriteTheirOwnProperty) {
    object->rectTransform.sizeDelta = {10.0f, 10.0f};
    Image* image = object->AddComponent<Image>();
    image->color = {1.0f, 0.0f, 0.0f, 1.0f};
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.0f);
    CanvasGroup* group = object->AddComponent<CanvasGroup>();
    Tweens::AnchorPosTo(*object, {40.0f, -20.0f}, 1.0f);
    // A single number scales both axes, hence {3, 3} below.
    Tweens::ScaleTo(*object, 3.0f, 1.0f);
    Tweens::SizeTo(*object, {50.0f, 30.0f}, 1.0f);
    Tweens::ColorTo(*image, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f);
    Tweens::FadeTo(*image, 0.25f, 2.0f);  // outlives the colour tween, which leaves alpha at 1
    Tweens::FadeTo(*group, 0.0f, 1.0f);
    Tweens::FillTo(*image, 1.0f, 1.0f)->SetEase(Ease::OutBack);  // overshoots, held at 1
    Tweens::VolumeTo(*dial, 0.0f, 1.0f);
    float maxFill = 0.0f;
    // 20 steps of 0.05 s make up the 1 s of the shorter tweens. The fill is sampled on the way
    // because OutBack reaches about 1.088 at half time and comes back to 1, so the final value
    // alone would not reveal an overshoot.
    for (int i = 0; i < 20; ++i) {
        Step(0.05);
        maxFill = std::max(maxFill, image->fillAmount());
    }
    EXPECT_EQ(object->rectTransform.anchoredPosition, (Vector2{40.0f, -20.0f}));
    EXPECT_EQ(object->rectTransform.localScale, (Vector2{3.0f, 3.0f}));
    EXPECT_EQ(object->rectTransform.sizeDelta, (Vector2{50.0f, 30.0f}));
    EXPECT_FLOAT_EQ(image->color.r, 0.0f);
    EXPECT_FLOAT_EQ(image->color.b, 1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_LE(maxFill, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(dial->volume(), 0.0f);
    // Gives the 2 s fade its second half; alpha arrives at 0.25 after the colour tween has stopped
    // writing.
    Step(1.0);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
}

TEST_F(TweenFixture, RotationTakesTheShorterWayUnlessAskedForTheFullTurn) {
    struct Case {
        RotateMode mode;
        float start, end, halfway, final;
    };
    // Shortest picks the turn of at most 180 degrees and does not wrap the result: 350 to 10 is
    // +20, ending at 370, and 10 to 350 is -20, ending at -10. Full uses the plain difference, so
    // 350 to 10 is -340 with 180 halfway, and 0 to 720 makes two turns.
    const Case cases[] = {
        {RotateMode::Shortest, 350.0f, 10.0f, 360.0f, 370.0f},
        {RotateMode::Shortest, 10.0f, 350.0f, 0.0f, -10.0f},
        {RotateMode::Full, 350.0f, 10.0f, 180.0f, 10.0f},
        {RotateMode::Full, 0.0f, 720.0f, 360.0f, 720.0f},
    };
    for (const auto& c : cases) {
        dial->value = c.start;
        auto tween = Tweens::RotateTo(
            Ref<Object>(dial), [this] { return dial->value; }, [this](const float& v) { dial->value = v; }, c.end, 1.0f,
            c.mode);
        tween->SetEase(Ease::Linear);
        Step(0.5);
        EXPECT_NEAR(dial->value, c.halfway, 1e-3f);
        Step(0.5);
        EXPECT_NEAR(dial->value, c.final, 1e-3f);
    }
}

// A screen that kills its own tweens when it goes.
class KillsOnDestroy : public Behaviour {
public:
    // The count goes to an int owned by the test, since the component no longer exists when it is
    // read.
    explicit KillsOnDestroy(int* killed) : killed_(killed) {}

protected:
    void OnDestroy() override { *killed_ = Tweens::Kill(this); }

private:
    int* killed_;
};

TEST_F(TweenFixture, AScreenMayKillItsTweensWhileTheFrameLoopShutsDown) {
    // Stays at -1 unless OnDestroy runs, so the check for 0 or more also proves that it was
    // called.
    int killed = -1;
    auto* screen = GameObject::Create("screen")->AddComponent<KillsOnDestroy>(&killed);
    // The returned pointer is dropped; the tween lives on without it, and its 5 s length keeps it
    // active when the loop is torn down.
    Tweens::To<float>(
        Ref<Object>(screen), [] { return 0.0f; }, [](const float&) {}, 1.0f, 5.0f);
    Step(0.1);
    runtime.reset();
    EXPECT_GE(killed, 0);  // whether the runner went first or not, nothing breaks
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenFixture, IntegerTweensStepInWholeNumbers) {
    int shown = 100;
    std::vector<int> seen;
    Tweens::To<int>([&] { return shown; },
                    [&](const int& v) {
                        shown = v;
                        seen.push_back(v);
                    },
                    150, 0.6f);
    // The sixth step reaches 0.6 s and lands on 150. The seventh finds the tween finished and adds
    // no write, which leaves six values.
    Step(0.1, 7);
    EXPECT_EQ(shown, 150);
    EXPECT_EQ(seen.size(), 6u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // With the default OutQuad the first step, a sixth of the way, already covers about 15 of the
    // 50, so the first whole number is above 100.
    EXPECT_GT(seen.front(), 100);
}

}  // namespace
