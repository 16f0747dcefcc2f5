/*
 * Checks the asynchronous loading and unloading of scenes: the frame in which an operation
 * completes, which objects survive it, and which notifications it sends in what order. The fixture
 * registers three small scenes whose objects write their lifecycle calls to a shared journal. A
 * test asks SceneManager for an operation, which does nothing visible until the frame loop is
 * stepped, and then steps until it is done. A refused request gives a null operation instead of
 * one that fails later.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;
using CoreTest::Host;
using CoreTest::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Remembers the frame in which Start ran; 0 means it has not run yet, as the first step is frame
// 1.
class Marker : public Behaviour {
public:
    int startedInFrame = 0;

protected:
    void Start() override { startedInFrame = Time::frameCount; }
};

struct SceneFixture : ::testing::Test {
    // Declared before the frame loop and so destroyed after it, because the Recorders still hold a
    // pointer to it while the loop takes its scenes down.
    Journal j;
    Engine::Testing::LogCapture log;
    Runtime runtime;

    SceneFixture() {
        // Each scene makes one root named after it, with a Recorder and a Marker.
        for (const char* name : {"Map", "Popup", "Level"}) {
            // Only registers how to build the scene; the function runs at each load. It keeps name
            // by value, since the loop variable is gone by then, and the fixture by pointer.
            SceneManager::RegisterScene("bundle", name, [this, name](Scene& scene) {
                GameObject* root = scene.CreateRoot(std::string(name) + "Root");
                root->AddComponent<Recorder>(&j, name);
                root->AddComponent<Marker>();
            });
        }
    }
    // Asks for the load inside frame `frame`, before the frame's scene bookkeeping.
    std::shared_ptr<AsyncOperation> LoadDuringNextFrame(const char* name, LoadSceneMode mode) {
        std::shared_ptr<AsyncOperation> op;
        const int token = runtime.AddPollHook([&] { op = SceneManager::LoadSceneAsync("bundle", name, mode); });
        runtime.Step(0.1);
        // The hook would otherwise ask for another load in every later frame, and it refers to the
        // local op, which ends with this function.
        runtime.RemoveHook(token);
        return op;
    }
    void Settle(const std::shared_ptr<AsyncOperation>& op) {
        // Catches a refused request before the pointer is used. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(op);
        ASSERT_TRUE(runtime.RunUntil([&] { return op->IsDone(); }, 10));
    }
};

}  // namespace

TEST_F(SceneFixture, AnAdditiveLoadCompletesInALaterFrameAndCanBeAwaited) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int completedInFrame = 0;
    int routineResumedInFrame = 0;
    // The request is made inside frame 1 and nothing is loaded when that frame ends; the load
    // completes in frame 2. The callback and the awaiting routine must both see that same frame.
    auto op = LoadDuringNextFrame("Popup", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->OnCompleted([&](AsyncOperation&) { completedInFrame = Time::frameCount; });
    host->StartRoutine([](std::shared_ptr<AsyncOperation> load, int& at) -> Routine {
        co_await load;
        at = Time::frameCount;
    }(op, routineResumedInFrame));
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Popup"));

    runtime.Step(0.1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completedInFrame, 2);
    EXPECT_EQ(routineResumedInFrame, 2);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Popup"));
    // The new scene's objects take part in the frame that activates them: Start runs in frame 2 as
    // well, not one frame later.
    EXPECT_EQ(FindObjectOfType<Marker>()->startedInFrame, 2);
    EXPECT_EQ(host->gameObject()->scene(), SceneManager::GetLoadedScenes().front()) << "additive keeps what was there";
    EXPECT_TRUE(log.Contains(LogType::Log, "Loaded scene \"Popup\" of bundle \"bundle\""));
}

TEST_F(SceneFixture, HeldActivationStopsAtNinetyPercentAndBlocksLaterLoads) {
    auto first = SceneManager::LoadSceneAsync("bundle", "Map", LoadSceneMode::Additive);
    // Set before any step, so the first load never gets the chance to activate.
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive);
    // Five frames are far more than a load needs here, so only the held flag can be what keeps it
    // at 0.9. The second load waits behind it although nothing holds that one itself.
    for (int i = 0; i < 5; ++i) runtime.Step(0.1);
    EXPECT_FALSE(first->IsDone());
    EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
    EXPECT_FALSE(second->IsDone());
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Map"));

    first->allowSceneActivation = true;
    // One step completes both loads, in the order in which they were asked for.
    runtime.Step(0.1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    auto scenes = SceneManager::GetLoadedScenes();
    ASSERT_GE(scenes.size(), 2u);
    // Counted from the back, because the scene that exists from the start may still stand at the
    // front after additive loads.
    EXPECT_EQ(scenes[scenes.size() - 2]->name(), "Map");
    EXPECT_EQ(scenes.back()->name(), "Popup");
}

TEST_F(SceneFixture, ASingleLoadUnloadsEverySceneButKeptObjects) {
    Settle(SceneManager::LoadSceneAsync("bundle", "Map", LoadSceneMode::Single));
    Settle(SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive));
    GameObject* kept = GameObject::Create("kept");
    GameObject* keptChild = GameObject::Create("keptChild", kept);
    keptChild->AddComponent<Host>();
    // Called on the child, yet the parent must end up in the kept scene too, which is checked
    // through kept->scene() below.
    DontDestroyOnLoad(keptChild);  // a child keeps its whole root
    Ref<GameObject> mapRoot(FindObjectOfType<Recorder>()->gameObject());
    // Drops the lines of the first two loads, so the journal holds only what the single load
    // causes.
    j.clear();

    Settle(SceneManager::LoadSceneAsync("bundle", "Level", LoadSceneMode::Single));
    EXPECT_FALSE(mapRoot);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Map"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Popup"));
    ASSERT_EQ(SceneManager::GetLoadedScenes().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    // The one Host in this test sits on keptChild, so finding it shows that the kept object
    // survived.
    EXPECT_NE(FindObjectOfType<Host>(), nullptr);
    EXPECT_EQ(kept->scene(), SceneManager::GetDontDestroyOnLoadScene());
    // The old scenes are taken down completely, in the order they were loaded, before the new one
    // wakes. The new scene then gets its Start, Update and LateUpdate within the frame in which
    // the load completes.
    EXPECT_EQ(j, (Journal{"Map:OnDisable", "Map:OnDestroy", "Popup:OnDisable", "Popup:OnDestroy", "Level:Awake",
                          "Level:OnEnable", "Level:Start", "Level:Update", "Level:LateUpdate"}));
    EXPECT_TRUE(log.Contains(LogType::Log, "Unloaded scene \"Map\" of bundle \"bundle\""));
    EXPECT_TRUE(log.Contains(LogType::Log, "Unloaded scene \"Popup\" of bundle \"bundle\""));
}

TEST_F(SceneFixture, UnloadCompletesInALaterFrameAndUnknownScenesAreRefused) {
    Settle(SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive));
    auto unload = SceneManager::UnloadSceneAsync("Popup");
    ASSERT_TRUE(unload);
    // Asking for the unload changes nothing yet; the scene goes in the next frame.
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Popup"));
    runtime.Step(0.1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Popup"));
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);

    // The scene is no longer loaded, so there is nothing to unload and no operation is returned.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Popup"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("bundle", "Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("other", "Popup"), nullptr) << "scenes are registered per bundle";
    EXPECT_TRUE(log.Contains(LogType::Error, "\"Nowhere\" of bundle \"bundle\""));
}

TEST_F(SceneFixture, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Host>();
    off->SetActive(false);
    // Inactive objects are left out by default; passing true includes them. With one active and
    // one inactive Host, the counts below are 1 and 2.
    EXPECT_EQ(FindObjectOfType<Host>(), nullptr);
    EXPECT_NE(FindObjectOfType<Host>(true), nullptr);
    GameObject::Create("on")->AddComponent<Host>();
    EXPECT_EQ(FindObjectsOfType<Host>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Host>(true).size(), 2u);
}

namespace {

// The scene notifications as one line each: "loaded Map single", "unloaded Popup", "active Map".
struct SceneEventJournal {
    Journal lines;
    // Each subscription ends when this object is destroyed. The listeners hold its address, so it
    // must stay where it was built and not be copied or moved.
    Subscription loaded, unloaded, active;
    SceneEventJournal() {
        loaded = SceneManager::SubscribeSceneLoaded([this](Scene& scene, LoadSceneMode mode) {
            lines.push_back("loaded " + scene.name() + (mode == LoadSceneMode::Single ? " single" : " additive") +
                            (FindObjectOfType<Recorder>() ? "" : " (before its objects)"));
        });
        unloaded = SceneManager::SubscribeSceneUnloaded([this](Scene& scene) {
            // In the same way, a plain "unloaded" line says that the scene had no root objects
            // left but could still be asked for its name.
            lines.push_back("unloaded " + scene.name() + (scene.GetRootGameObjects().empty() ? "" : " (objects left)"));
        });
        active = SceneManager::SubscribeActiveSceneChanged(
            [this](Scene* scene) { lines.push_back("active " + (scene ? scene->name() : std::string("none"))); });
    }
};

}  // namespace

TEST_F(SceneFixture, SceneNotificationsFollowEachOperationInOrder) {
    struct Step {
        const char* what;
        // A function and not an operation, so that each request is made only when its step is
        // reached and the scenes before it have settled.
        std::function<std::shared_ptr<AsyncOperation>()> run;
        Journal expected;
    };
    auto load = [](const char* name, LoadSceneMode mode) {
        // Captures by value, because the returned function runs after load itself has returned.
        return [name, mode] { return SceneManager::LoadSceneAsync("bundle", name, mode); };
    };
    auto unload = [](const char* name) { return [name] { return SceneManager::UnloadSceneAsync(name); }; };
    // The steps build on one another and cannot be reordered. A single load changes the active
    // scene, an additive one does so only when there is none, and unloading the active scene with
    // no other loaded leaves "none".
    const Step steps[] = {
        // The start-up scene (untitled) goes; the map comes and becomes active.
        {"single load", load("Map", LoadSceneMode::Single), {"unloaded ", "loaded Map single", "active Map"}},
        {"popup over the map", load("Popup", LoadSceneMode::Additive), {"loaded Popup additive"}},
        {"popup closes", unload("Popup"), {"unloaded Popup"}},
        {"same popup again", load("Popup", LoadSceneMode::Additive), {"loaded Popup additive"}},
        {"the level replaces both",
         load("Level", LoadSceneMode::Single),
         {"unloaded Map", "unloaded Popup", "loaded Level single", "active Level"}},
        {"back to the map (it may reuse the level's storage)",
         load("Map", LoadSceneMode::Single),
         {"unloaded Level", "loaded Map single", "active Map"}},
        {"the active scene unloaded", unload("Map"), {"unloaded Map", "active none"}},
        {"an additive load with no active scene",
         load("Popup", LoadSceneMode::Additive),
         {"loaded Popup additive", "active Popup"}},
    };
    SceneEventJournal events;
    for (const auto& step : steps) {
        // Cleared before the request, so each expectation covers one operation alone.
        events.lines.clear();
        Settle(step.run());
        EXPECT_EQ(events.lines, step.expected) << step.what;
    }
}

TEST_F(SceneFixture, SetActiveSceneNotifiesOnlyAChangeAndSubscriptionsEndWithTheirHolder) {
    Settle(SceneManager::LoadSceneAsync("bundle", "Map", LoadSceneMode::Single));
    Settle(SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive));
    // Created after both loads, so it hears neither. It is held by pointer so that the test can
    // end its subscriptions early with reset.
    auto events = std::make_unique<SceneEventJournal>();
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Popup")));
    // The second call also returns true, since the scene is active as asked, but it sends no
    // notification.
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Popup")));
    EXPECT_EQ(events->lines, Journal{"active Popup"}) << "setting the active scene again changes nothing";

    // The active popup unloaded: the map, the first loaded scene, takes over.
    Settle(SceneManager::UnloadSceneAsync("Popup"));
    EXPECT_EQ(events->lines, (Journal{"active Popup", "unloaded Popup", "active Map"}));

    // A listener that throws is logged; the others still run.
    auto throwing = SceneManager::SubscribeSceneLoaded([](Scene&, LoadSceneMode) { throw std::runtime_error("boom"); });
    // Subscribed after the listener that throws, so its line shows that the exception did not cut
    // the round short.
    auto after = std::make_unique<SceneEventJournal>();
    Settle(SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive));
    EXPECT_EQ(after->lines, Journal{"loaded Popup additive"});
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));

    // Ends the first journal's subscriptions while the second stays, so the unload below must
    // reach only the second. Map is already active, which is why no "active" line follows.
    events.reset();
    after->lines.clear();
    Settle(SceneManager::UnloadSceneAsync("Popup"));
    EXPECT_EQ(after->lines, Journal{"unloaded Popup"}) << "an ended subscription hears nothing";
}

TEST(SceneNotifications, ASubscriptionOutlivesItsFrameLoop) {
    // Declared outside the block, so it still exists after the frame loop it was subscribed to is
    // destroyed.
    Subscription kept;
    {
        Runtime runtime;
        kept = SceneManager::SubscribeSceneLoaded([](Scene&, LoadSceneMode) {});
        EXPECT_TRUE(kept.Active());
    }
    kept.Unsubscribe();  // the frame loop and its notifications are gone: nothing to end
    Runtime next;
    int calls = 0;
    auto fresh = SceneManager::SubscribeActiveSceneChanged([&](Scene*) { ++calls; });
    // Subscribing does not report the scene that is active already; a listener is called only for
    // later changes.
    EXPECT_EQ(calls, 0);
}
