/*
 * Tests the loading cover through its static calls, with a Runtime stepped by hand so that
 * time-outs run in game time without real waiting. A table of timed steps covers how Show, Hide
 * and time-outs affect one another. The other tests cover calls without an instance, a scene load
 * during a wait, and a second locker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "presentation/views/LoadingLocker.h"

namespace {

using Quintara::UI::LoadingLocker;

// Each test gets a new fixture and so its own runtime. RunTo moves in steps of 0.1 s, and its 1e-9
// margin absorbs the rounding of summed steps, which could otherwise cost one frame too many.
class LoadingLockerTest : public ::testing::Test {
protected:
    void TearDown() override { runtime.reset(); }
    // Runs whole frames until `seconds` of game time have passed since the test began.
    void RunTo(double seconds) {
        while (Engine::Time::time + 1e-9 < seconds) runtime->Step(0.1);
    }
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();
};

TEST_F(LoadingLockerTest, TimeOutsHideTheCoverAndALaterShowReplacesAnEarlierWait) {
    // One timed action and the state expected right after it. Times within a case must not
    // decrease, since RunTo cannot go back; two steps at the same time run no frame between them.
    struct Step {
        double at;  // game seconds
        char op;    // 'S' Show with a time-out, 's' Show without, 'H' Hide, '?' check only
        float timeOut;
        bool shownAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the case of a second show starting its own wait, the first would end at 20 and the second
    // ends at 10 + 20 = 30. The cover must therefore still be up at 21 and 29.9, and gone at 30.1.
    const std::vector<Case> cases = {
        {"a hide before any show does nothing", {{0, 'H', 0, false}, {1, '?', 0, false}}},
        {"a show with a time-out hides itself after it",
         {{0, 'S', 20, true}, {19.9, '?', 0, true}, {20.1, '?', 0, false}}},
        {"a show without a time-out stays until hidden",
         {{0, 's', 0, true}, {100, '?', 0, true}, {100, 'H', 0, false}}},
        {"a second show stops the first wait and starts its own",
         {{0, 'S', 20, true}, {10, 'S', 20, true}, {21, '?', 0, true}, {29.9, '?', 0, true}, {30.1, '?', 0, false}}},
        {"a second show without a time-out cancels the first wait",
         {{0, 'S', 5, true}, {2, 's', 0, true}, {60, '?', 0, true}}},
        {"a shorter second wait wins over a longer first one",
         {{0, 'S', 20, true}, {1, 'S', 2, true}, {3.1, '?', 0, false}, {25, '?', 0, false}}},
        {"a hide stops the wait, so it cannot hide a later show",
         {{0, 'S', 5, true}, {2, 'H', 0, false}, {3, 's', 0, true}, {10, '?', 0, true}}},
        {"a time-out of zero hides in the next frame", {{0, 'S', 0, true}, {0.2, '?', 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old runtime is destroyed first; assigning alone would build the new one while the
        // old still existed.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_NE(LoadingLocker::Instantiate(), nullptr);
        runtime->Step(0.0);  // the first frame: the locker awakes hidden
        ASSERT_NE(LoadingLocker::Instance(), nullptr);
        EXPECT_FALSE(LoadingLocker::IsShown());
        const double start = Engine::Time::time;
        for (const auto& step : c.steps) {
            // RunTo takes absolute game time, so the step's time is added to the case's start.
            RunTo(start + step.at);
            if (step.op == 'S') LoadingLocker::Show(true, step.timeOut);
            if (step.op == 's') LoadingLocker::Show(false, 0);
            if (step.op == 'H') LoadingLocker::Hide();
            // No frame runs between the call and this check, so Show and Hide must take effect at
            // once.
            EXPECT_EQ(LoadingLocker::IsShown(), step.shownAfter) << "at " << step.at << " s";
        }
    }
}

// Nothing is instantiated here, so both calls must cope with a missing locker and must not create
// one.
TEST_F(LoadingLockerTest, WithoutAnInstanceShowAndHideDoNothing) {
    LoadingLocker::Show(true, 1);
    LoadingLocker::Hide();
    EXPECT_EQ(LoadingLocker::Instance(), nullptr);
    EXPECT_FALSE(LoadingLocker::IsShown());
}

TEST_F(LoadingLockerTest, ItSurvivesSceneLoadsAndKeepsItsWait) {
    Engine::SceneManager::RegisterScene("locker-test", "Next",
                                        [](Engine::Scene& scene) { scene.CreateRoot("Screen"); });
    LoadingLocker::Instantiate();
    runtime->Step(0.0);
    // The wait starts before the load is requested, so it has to carry on across the scene change.
    LoadingLocker::Show(true, 5);
    Engine::SceneManager::LoadSceneAsync("locker-test", "Next");
    Engine::Testing::StepFrames(*runtime, 3);
    ASSERT_NE(LoadingLocker::Instance(), nullptr);
    // The locker's object must live in the persistent scene, not in the one being replaced.
    EXPECT_EQ(LoadingLocker::Instance()->gameObject()->scene(), Engine::SceneManager::GetDontDestroyOnLoadScene());
    EXPECT_TRUE(LoadingLocker::IsShown());
    // Half a second past the time-out: a wait lost in the load would leave the cover up.
    RunTo(5.5);
    EXPECT_FALSE(LoadingLocker::IsShown());
}

TEST_F(LoadingLockerTest, ASecondLockerGivesWayToTheFirst) {
    // Capturing starts before either locker exists, so the count covers both.
    Engine::Testing::LogCapture log;
    auto* first = LoadingLocker::Instantiate();
    // This frame lets the first locker register as the instance before the second is made.
    runtime->Step(0.0);
    LoadingLocker::Instantiate();
    Engine::Testing::StepFrames(*runtime, 2);
    EXPECT_EQ(LoadingLocker::Instance(), first);
    EXPECT_EQ(log.Count("An instance already exists"), 1);
    // The extra locker must be gone, not merely passed over as the instance.
    EXPECT_EQ(Engine::FindObjectsOfType<LoadingLocker>(true).size(), 1u);
}

}  // namespace
