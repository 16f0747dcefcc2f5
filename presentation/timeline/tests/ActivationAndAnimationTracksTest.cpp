/*
 * Runs activation and animation tracks through a real director, frame by frame, and checks the
 * bound object before, during and after the clip. Both tests build their timeline with the
 * Director helper, whose clip ends half a second before the timeline does. That gap lets them tell
 * what happens at the clip's end from what happens when the director stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "presentation/timeline/ActivationTrack.h"
#include "presentation/timeline/AnimationTrack.h"

namespace {

using namespace Quintara::Timeline;
using Engine::Testing::kFrame;

// A director playing one track with one clip from 0.5 s to 1.0 s of a 1.5 s timeline.
template <class Track>
Engine::TimelineDirector& Director(std::shared_ptr<Engine::TimelineClipAsset> clip, Engine::Object* binding) {
    auto* object = Engine::GameObject::Create("Director");
    auto* director = object->AddComponent<Engine::TimelineDirector>();
    director->playableAsset = std::make_shared<Engine::TimelineAsset>();
    director->playableAsset->fixedDuration = 1.5;
    auto& track = director->playableAsset->AddTrack<Track>("Track");
    // The numbers are start and length, so the clip ends at 1.0 s.
    track.AddClip(std::move(clip), 0.5, 0.5);
    // The binding is keyed by the track object, so the track has to be added first.
    director->SetGenericBinding(&track, binding);
    return *director;
}

// The bound object is on exactly while the clip plays; afterwards it is as the clip says.
TEST(ActivationTrackTest, TheObjectIsOnWhileItsClipPlaysAndThenAsTheClipSays) {
    struct Case {
        ActivationPostPlayback post;
        bool startsActive;
        bool after;
    };
    // Each case starts from the state opposite to its expected end, so an object that was never
    // touched would fail. LeaveAsIs ends off because that is the state the clip's end left.
    for (const Case& c :
         {Case{ActivationPostPlayback::Inactive, true, false}, Case{ActivationPostPlayback::Active, false, true},
          Case{ActivationPostPlayback::LeaveAsIs, true, false}}) {
        // Created inside the loop and before the objects, so each case runs in its own runtime.
        Engine::Runtime runtime;
        auto* group = Engine::GameObject::Create("Group");
        group->SetActive(c.startsActive);
        auto clip = std::make_shared<ActivationClip>();
        clip->PostPlayback = c.post;
        auto& director = Director<ActivationTrack>(clip, group);
        director.Play();
        std::vector<bool> seen;
        // One sample before the clip, one inside it and one after it while the timeline still
        // runs.
        for (double t : {0.25, 0.75, 1.25}) {
            runtime.RunUntil([&] { return director.time() >= t; }, 200, kFrame);
            seen.push_back(group->activeSelf());
        }
        runtime.RunUntil([&] { return director.state() != Engine::PlayState::Playing; }, 200, kFrame);
        // The last sample is false in all three cases, even for Active: the clip's end switches
        // the object off, and PostPlayback shows only once the director has stopped.
        EXPECT_EQ(seen, (std::vector<bool>{c.startsActive, true, false})) << static_cast<int>(c.post);
        EXPECT_EQ(group->activeSelf(), c.after) << static_cast<int>(c.post);
    }
}

// While its clip plays the track poses the animator's object and holds the animator off; when the
// clip ends the animator takes over from the state its parameters chose.
TEST(AnimationTrackTest, TheClipPosesTheObjectAndTheAnimatorTakesOverAfterIt) {
    Engine::Runtime runtime;
    auto* chest = Engine::GameObject::Create("Chest");
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddBool("Open");
    // Makes a still pose: the sample ignores its time and sets a fixed x, so the position tells
    // which state the animator is in.
    auto pose = [](float x) {
        Engine::AnimationClip clip;
        clip.length = 0;
        clip.sample = [x](Engine::GameObject& object, float) { object.rectTransform.anchoredPosition = {x, 0}; };
        return clip;
    };
    controller->AddState("Shut", pose(0));
    controller->AddState("Opened", pose(100));
    controller->AddTransition("Shut", "Opened").When("Open", true);
    auto* animator = chest->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    auto clip = std::make_shared<AnimationTrackClip>();
    clip->Animation.length = 0.5f;
    // Negative positions set the clip's pose apart from the animator's 0 and 100.
    clip->Animation.sample = [](Engine::GameObject& object, float t) {
        object.rectTransform.anchoredPosition = {-1000 * t, 0};
    };
    auto& director = Director<AnimationTrack>(clip, animator);
    // Set before playing, so the switch from Shut to Opened is already due when the animator gets
    // control back.
    animator->SetBool("Open", true);
    director.Play();

    // At 0.75 s the clip is 0.25 s in and x is about -250, which leaves some room around the -200
    // checked below.
    runtime.RunUntil([&] { return director.time() >= 0.75; }, 200, kFrame);
    EXPECT_FALSE(animator->enabled());
    EXPECT_LT(chest->rectTransform.anchoredPosition.x, -200) << "the clip's pose, not the animator's";
    runtime.RunUntil([&] { return director.time() >= 1.25; }, 200, kFrame);
    EXPECT_TRUE(animator->enabled());
    // 100 is the Opened pose, so the animator neither kept the clip's last position nor fell back
    // to Shut.
    EXPECT_FLOAT_EQ(chest->rectTransform.anchoredPosition.x, 100);
}

}  // namespace
