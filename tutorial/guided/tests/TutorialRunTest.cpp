// The run, cancel and wait rules of the guided tutorial on the manual clock, with scripts written
// for the test: a tutorial object alone, without the puzzle screen (its views are then absent).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "framework/ui/KVBackKeyManager.h"
#include "nonogram/signals/SkippedTutorialSignal.h"
#include "nonogram/signals/ToolChangedSignal.h"
#include "puzzle/testsupport/PlayTestSupport.h"
#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "tutorial/guided/GuidedTutorialGraphics.h"

namespace {

using Engine::Testing::kFrame;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Tutorial::GuidedTutorialGraphics;

// A guided tutorial whose script the test gives.
class ScriptedTutorial : public GuidedTutorialGraphics {
public:
    using Script = std::function<Engine::Routine(ScriptedTutorial&)>;
    Script script;
    int level = 2;
    // Kept by the test, so it can be read once the object is gone.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<int> ends = std::make_shared<int>(0);

    int TutorialLevel() const override { return level; }
    void EndTutorial() override {
        if (!TutorialEnded()) ++*ends;
        GuidedTutorialGraphics::EndTutorial();
    }
    using GuidedTutorialGraphics::AddBackKeyAction;
    using GuidedTutorialGraphics::EndIfSkipped;
    using GuidedTutorialGraphics::Wait;

protected:
    Engine::Routine InternalRun() override { co_await script(*this); }
};

class TutorialRunTest : public PlayTesting::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
        baseBackKeys = KVKit::KVBackKeyManager::Instance().Count();
    }

    ScriptedTutorial& Make(ScriptedTutorial::Script script, int level = 2) {
        auto* object = Engine::GameObject::Create("TestTutorial");
        auto* tutorial = object->AddComponent<ScriptedTutorial>();
        tutorial->script = std::move(script);
        tutorial->level = level;
        handle = Engine::Ref<ScriptedTutorial>(tutorial);
        log = tutorial->log;
        ends = tutorial->ends;
        return *tutorial;
    }
    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // The skip as the player confirms it: the button's action, then the popup's confirm action.
    void ConfirmSkip(ScriptedTutorial& tutorial) {
        tutorial.SkipTutorial();
        ASSERT_FALSE(sceneLoader->loads.empty());
        auto args = std::dynamic_pointer_cast<Quintara::Popups::GenericConfirmationSceneArguments>(
            sceneLoader->loads.back().args);
        ASSERT_TRUE(args && args->ConfirmAction);
        EXPECT_EQ(sceneLoader->loads.back().scene, "PopupSkipTutorial");
        args->ConfirmAction();
    }
    std::vector<const AnalyticsRecorder::Record*> Events(const std::string& name) const {
        std::vector<const AnalyticsRecorder::Record*> events;
        for (const auto& record : analytics->Records())
            if (record.name == name) events.push_back(&record);
        return events;
    }
    static double Number(const AnalyticsRecorder::Record& record, const std::string& key) {
        for (const auto& p : record.parameters)
            if (p.parameterKey == key && p.Number()) return *p.Number();
        return -1;
    }

    Engine::Runtime runtime;
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    Engine::Ref<ScriptedTutorial> handle;
    std::shared_ptr<std::vector<std::string>> log;
    std::shared_ptr<int> ends;
    int baseBackKeys = 0;
};

// How scripts end: normally through EndTutorial; a throw or a return without ending ends the
// tutorial through EndTutorial too, logged as a failure. The script starts in the frame after Run,
// and a second Run starts nothing.
TEST_F(TutorialRunTest, EveryWayAScriptEndsGoesThroughEndTutorialOnceAndTheObjectGoes) {
    struct Case {
        const char* name;
        ScriptedTutorial::Script script;
        bool failure;
    };
    const std::vector<Case> cases = {
        {"ends itself",
         [](ScriptedTutorial& t) -> Engine::Routine {
             t.log->push_back("start");
             t.MarkStepCompletion();
             t.EndTutorial();
             co_return;
         },
         false},
        {"throws",
         [](ScriptedTutorial& t) -> Engine::Routine {
             t.log->push_back("start");
             co_await Engine::NextFrame();
             throw std::runtime_error("a step broke");
         },
         true},
        {"returns without ending",
         [](ScriptedTutorial& t) -> Engine::Routine {
             t.log->push_back("start");
             co_return;
         },
         true},
        {"a wait whose condition throws",
         [](ScriptedTutorial& t) -> Engine::Routine {
             t.log->push_back("start");
             co_await t.Awaiter([]() -> bool { throw std::runtime_error("no such line"); });
             t.log->push_back("after");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture capture;
        auto& tutorial = Make(c.script);
        tutorial.Run();
        EXPECT_TRUE(tutorial.TutorialRunning());
        EXPECT_TRUE(log->empty()) << "the script started in Run's frame";
        tutorial.Run();
        Frames(3);
        ASSERT_FALSE(handle) << "the tutorial's object is still there";
        EXPECT_EQ(*ends, 1);
        EXPECT_EQ(log->front(), "start");
        const auto errors = capture.Texts(Engine::LogType::Error);
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [](const std::string& e) { return e.find("[Tutorial] TestTutorial ends:") == 0; }),
                  c.failure ? 1 : 0);
    }
    EXPECT_EQ(Events("tutorial_step_completed").size(), 1u);
}

// A confirmed skip ends the tutorial from the wait it is in within 100 ms, once, reporting the
// steps of the earlier levels and this one; nothing after the wait runs and no step is marked.
// A wait that takes no token runs to its end first, and the tutorial then ends before the next step.
TEST_F(TutorialRunTest, ASkipEndsTheWaitWithTheTokenAtOnceAndTheTokenlessWaitAtItsEnd) {
    struct Case {
        const char* name;
        bool useToken;
    };
    int skipSignals = 0;
    auto heard = dispatcher->AddScopedListener<Quintara::Nonogram::SkippedTutorialSignal>(
        [&skipSignals](const Quintara::Nonogram::SkippedTutorialSignal*) { ++skipSignals; });
    for (const Case& c : {Case{"token", true}, Case{"no token", false}}) {
        SCOPED_TRACE(c.name);
        analytics->Clear();
        skipSignals = 0;
        auto done = std::make_shared<bool>(false);
        const bool useToken = c.useToken;
        auto& tutorial = Make([done, useToken](ScriptedTutorial& t) -> Engine::Routine {
            t.MarkStepCompletion();
            auto check = [done] { return *done; };
            co_await t.Wait(check, {.useToken = useToken, .timeLimit = 10, .what = "the test's wait"});
            if (!useToken) co_await t.EndIfSkipped();
            t.log->push_back("after");
            t.MarkStepCompletion();
        });
        tutorial.Run();
        Frames(2);
        ConfirmSkip(tutorial);
        EXPECT_EQ(*ends, 0) << "nothing ends before the wait looks";
        if (!c.useToken) {
            Seconds(1.5);
            EXPECT_TRUE(handle) << "a token-less wait was cut short";
            *done = true;
        }
        Seconds(c.useToken ? 0.12 : 0.6);
        ASSERT_FALSE(handle) << "the skip did not end the tutorial";
        EXPECT_EQ(*ends, 1);
        EXPECT_TRUE(std::find(log->begin(), log->end(), "after") == log->end());
        ASSERT_EQ(Events("skip_tutorial").size(), 1u);
        // Level 1's 17 steps and the one marked in level 2.
        EXPECT_EQ(Number(*Events("skip_tutorial")[0], "current_step_number"), 1800);
        EXPECT_EQ(Events("tutorial_step_completed").size(), 1u) << "a step was marked after the skip";
        EXPECT_EQ(skipSignals, 1) << "the level's analytics did not hear of the skip";
    }
}

// Waits on animations have a limit: past it the tutorial ends as failed; a wait for the player has none.
TEST_F(TutorialRunTest, AnAnimationWaitFailsAtItsTimeLimitAndAWaitForThePlayerWaitsOn) {
    struct Case {
        const char* name;
        float limit;
        double runFor;
        bool ended;
    };
    const std::vector<Case> cases = {
        {"animation, before its limit", GuidedTutorialGraphics::AnimationTimeLimit, 9.8, false},
        {"animation, past its limit", GuidedTutorialGraphics::AnimationTimeLimit, 10.3, true},
        {"the player's step", 0, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture capture;
        const float limit = c.limit;
        auto& tutorial = Make([limit](ScriptedTutorial& t) -> Engine::Routine {
            auto never = [] { return false; };
            co_await t.Wait(never, {.useToken = false, .timeLimit = limit, .what = "an animation"});
            t.log->push_back("after");
        });
        tutorial.Run();
        Frames(1);
        Seconds(c.runFor);
        EXPECT_EQ(!handle, c.ended);
        EXPECT_TRUE(log->empty());
        if (c.ended) {
            EXPECT_EQ(capture.Texts(Engine::LogType::Error).size(), 1u);
        } else {
            Engine::Destroy(handle->gameObject());
            Frames(1);
        }
    }
}

// The level restarting destroys the tutorial's object mid-wait: its script stops there, and its
// listeners and back-key entries go with it, so a signal or the back key reaches nothing of it.
TEST_F(TutorialRunTest, DestroyingTheObjectMidWaitEndsTheScriptItsListenersAndBackKeyEntries) {
    auto backKeyRuns = std::make_shared<int>(0);
    auto& tutorial = Make([backKeyRuns](ScriptedTutorial& t) -> Engine::Routine {
        t.AddBackKeyAction([backKeyRuns] { ++*backKeyRuns; });
        t.log->push_back("tracking");
        co_await t.TrackToolSelected(Quintara::Nonogram::NonogramToolButtons::Cross);
        t.log->push_back("after");
    });
    tutorial.Run();
    Frames(2);
    ASSERT_EQ(*log, std::vector<std::string>{"tracking"});
    EXPECT_EQ(KVKit::KVBackKeyManager::Instance().Count(), baseBackKeys + 1);
    Engine::Destroy(tutorial.gameObject());
    Frames(1);
    ASSERT_FALSE(handle);
    EXPECT_EQ(KVKit::KVBackKeyManager::Instance().Count(), baseBackKeys);
    dispatcher->Dispatch(Quintara::Nonogram::ToolChangedSignal(Quintara::Nonogram::NonogramToolButtons::Cross));
    KVKit::KVBackKeyManager::Instance().PerformAction();
    Frames(10);
    EXPECT_EQ(*backKeyRuns, 0);
    EXPECT_EQ(*log, std::vector<std::string>{"tracking"});
}

// Only the onboarding's last step, the fifth level's eighth (step 54, sent as 5400), says it is last.
TEST_F(TutorialRunTest, TheLastStepOfTheFifthLevelIsTheOnboardingsLastStep) {
    auto& tutorial = Make(
        [](ScriptedTutorial& t) -> Engine::Routine {
            for (int i = 0; i < 8; ++i) t.MarkStepCompletion();
            t.EndTutorial();
            co_return;
        },
        5);
    tutorial.Run();
    Frames(2);
    const auto steps = Events("tutorial_step_completed");
    ASSERT_EQ(steps.size(), 8u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Number(*steps[i], "step_number"), 100.0 * static_cast<double>(47 + i));
        EXPECT_EQ(Number(*steps[i], "is_last_step"), i == 7 ? 1 : 0) << i;
    }
    const auto finished = Events("tutorial_step_finished");
    ASSERT_EQ(finished.size(), 8u);
    EXPECT_EQ(Number(*finished.back(), "is_last_step"), 1);
    EXPECT_EQ(Number(*finished.back(), "step_order"), 54);
}

}  // namespace
