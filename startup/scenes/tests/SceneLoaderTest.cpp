/*
 * Runs the scene loader against the engine's real scene manager and checks its stack, stored
 * arguments, signals, analytics and loading transition. A test asks the loader for a scene, may
 * check what changed during the call itself, then steps frames so that the load can finish and
 * checks the result. Tests that loop over cases call SetUp again for each one, which replaces the
 * loader and the services. The fixture's signal list is not emptied by SetUp, so tests that count
 * or compare signals after earlier loads clear it themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Button.h"
#include "framework/ui/KVBackKeyManager.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/scenes/LoadingIndicator.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/OnSceneChangedSignal.h"
#include "startup/signals/SignalDispatcher.h"
#include "startup/testsupport/StartupTestSupport.h"
#include "startup/triggers/BaseScreenTrigger.h"

namespace {

using Engine::LoadSceneMode;
using Engine::SceneManager;
using Quintara::GameSignals::ISignalDispatcher;
using Quintara::GameSignals::OnSceneChangedSignal;
using Quintara::GameSignals::SignalDispatcher;
using Quintara::GameSignals::SignalListenerToken;
using Quintara::ServiceLocator::GameServices;
using namespace Quintara::SceneManagement;

// A derived argument type with a value to read back, so that the typed GetSceneArguments can be
// tested as well as the untyped one.
struct NonogramArgs : SceneArguments {
    int level = 0;
};

// The scene loader over the real scene manager, started as the game starts it: the
// initialization scene loaded and named by the loader, the signal dispatcher, the locks and the
// loading indicator registered. Every OnSceneChangedSignal is recorded with whether its scene had
// already loaded when it arrived.
class SceneLoaderTest : public ::testing::Test, public StartupTest::StartupFixture {
protected:
    // Runs once before each test and again by hand for each case of a loop, so it must also work
    // over the state that an earlier case left behind.
    void SetUp() override {
        // Loaded through the engine, not the loader, so no signal is sent for it. The frame lets
        // it finish before a loader is created that already has its name on the stack.
        SceneManager::LoadSceneAsync("boot", "GameInitialization", LoadSceneMode::Single);
        Frames(1);
        dispatcher = std::make_shared<SignalDispatcher>();
        GameServices::RegisterService<ISignalDispatcher>(dispatcher);
        dispatcher->AddListener<OnSceneChangedSignal>(
            SignalListenerToken::New(), [this](const OnSceneChangedSignal* s) {
                // The state is read at the moment the signal arrives and kept as text, for example
                // "MapClassic:loading", because the answer changes once frames run.
                signals.push_back(s->SceneName + (SceneManager::IsSceneLoaded(s->SceneName) ? ":loaded" : ":loading"));
            });
        // The old canvas survives scene loads, so on a repeated SetUp it would stay behind unless
        // it is destroyed here. On the first run there is no locker yet.
        if (touch) touch->Dispose();
        touch = std::make_shared<TouchLocker>();
        backKey = std::make_shared<BackKeyLocker>();
        indicator = std::make_shared<LoadingIndicator>();
        GameServices::RegisterService<ITouchLocker>(touch);
        GameServices::RegisterService<IBackKeyLocker>(backKey);
        GameServices::RegisterService<ILoadingIndicator>(indicator);
        loader = std::make_shared<SceneLoader>("GameInitialization");
        // The history is static, so screens reported by an earlier test or case would otherwise
        // still be in it.
        SceneLoader::ClearSceneHistory();
    }

    std::vector<std::string> Stack() const { return loader->SceneStack(); }

    std::shared_ptr<SignalDispatcher> dispatcher;
    std::shared_ptr<TouchLocker> touch;
    std::shared_ptr<BackKeyLocker> backKey;
    std::shared_ptr<LoadingIndicator> indicator;
    std::shared_ptr<SceneLoader> loader;
    std::vector<std::string> signals;
};

// One step of a navigation: a load in either mode, an unload through the loader, or an unload
// past the loader (as the loading transition or a scene's own code may do).
struct Step {
    // EngineUnload leaves the bundle empty in the cases, since the engine finds the scene to
    // unload by name alone.
    enum Kind { Single, Additive, Unload, EngineUnload } kind;
    std::string bundle;
    std::string scene;
};

struct StackCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> stack;
    // The scene whose load was started last, in either mode. Unloading does not change it: after
    // both popups close over MapClassic, it is still "PopupRating" while the stack holds only
    // MapClassic.
    std::string currentSingleScene;
    int signalCount;  // OnSceneChangedSignal sent, one per load actually started
};

TEST_F(SceneLoaderTest, StackFollowsTheLoadsAndUnloads) {
    // Signals show which requests were accepted. In the second case three requests ask for
    // MapClassic, one of them from another bundle, and only the first gets through, so the count
    // is 1. In the last case PopupPause opens, is unloaded past the loader and opens again, which
    // makes 2.
    const std::vector<StackCase> cases = {
        {"single load replaces the whole stack",
         {{Step::Additive, "popup-pause", "PopupPause"}, {Step::Single, "map-classic", "MapClassic"}},
         {"MapClassic"},
         "MapClassic",
         2},
        {"a name on the stack is refused, in single mode and from another bundle",
         {{Step::Single, "map-classic", "MapClassic"},
          {Step::Single, "map-classic", "MapClassic"},
          {Step::Additive, "other-bundle", "MapClassic"}},
         {"MapClassic"},
         "MapClassic",
         1},
        {"a scene still loading is refused too",
         {{Step::Additive, "popup-pause", "PopupPause"}},
         {"GameInitialization", "PopupPause"},
         "PopupPause",
         1},
        {"popups close last in first out",
         {{Step::Single, "map-classic", "MapClassic"},
          {Step::Additive, "popup-pause", "PopupPause"},
          {Step::Additive, "popup-rating", "PopupRating"},
          {Step::Unload, "popup-rating", "PopupRating"},
          {Step::Unload, "popup-pause", "PopupPause"}},
         {"MapClassic"},
         "PopupRating",
         3},
        {"closing the lower popup first keeps the upper one named",
         {{Step::Single, "map-classic", "MapClassic"},
          {Step::Additive, "popup-pause", "PopupPause"},
          {Step::Additive, "popup-rating", "PopupRating"},
          {Step::Unload, "popup-pause", "PopupPause"}},
         {"MapClassic", "PopupRating"},
         "PopupRating",
         3},
        {"a name whose scene was unloaded past the loader is not refused",
         {{Step::Additive, "popup-pause", "PopupPause"},
          {Step::EngineUnload, "", "PopupPause"},
          {Step::Additive, "popup-pause", "PopupPause"}},
         {"GameInitialization", "PopupPause"},
         "PopupPause",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh loader over a freshly loaded initialization scene
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.kind) {
                case Step::Single:
                    loader->LoadScene(s.bundle, s.scene, LoadSceneMode::Single);
                    break;
                case Step::Additive:
                    loader->LoadScene(s.bundle, s.scene, LoadSceneMode::Additive);
                    break;
                case Step::Unload:
                    loader->UnloadScene(s.bundle, s.scene);
                    break;
                case Step::EngineUnload:
                    // The loader is not told of this unload, so the name stays on its stack until
                    // it finds that the scene is no longer loaded.
                    SceneManager::UnloadSceneAsync(s.scene);
                    break;
            }
            // The last step of the "still loading" case is checked before its frame runs.
            if (i + 1 < c.steps.size()) Frames();
        }
        // A repeated request while the last load is still on its way is refused as well.
        const Step& last = c.steps.back();
        // For the "still loading" case PopupPause is requested twice with no frame between. The
        // repeat must add neither a second name to the stack nor a second signal, so the count
        // stays 1. Where the last step was itself refused, the repeat is refused again.
        if (last.kind == Step::Additive) loader->LoadScene(last.bundle, last.scene, LoadSceneMode::Additive);
        Frames();
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(loader->CurrentSingleScene(), c.currentSingleScene);
        EXPECT_EQ(static_cast<int>(signals.size()), c.signalCount);
        // The list belongs to the fixture and is not reset by SetUp, so leftovers would be added
        // to the next case's count.
        signals.clear();
    }
}

TEST_F(SceneLoaderTest, SignalIsSentBeforeTheSceneHasLoaded) {
    loader->LoadScene("map-classic", "MapClassic", LoadSceneMode::Single);
    // No frame has run since the request, so the listener was called during LoadScene itself.
    EXPECT_EQ(signals, std::vector<std::string>{"MapClassic:loading"});
    Frames();
    EXPECT_TRUE(loader->IsSceneLoaded("MapClassic"));
}

// Follows one set of stored arguments through a refused load, an unload, a single load and a
// transition. Comparisons are by pointer, so an equal result means the very object that was passed
// in, not one like it.
TEST_F(SceneLoaderTest, ArgumentsAreKeptUnderBundleSlashSceneUntilReplacedOrUnloaded) {
    EXPECT_EQ(SceneLoader::GetSceneId("nonogram", "Nonogram"), "nonogram/Nonogram");

    auto args = std::make_shared<NonogramArgs>();
    args->level = 7;
    loader->LoadScene("nonogram", "Nonogram", LoadSceneMode::Additive, args);
    Frames();
    EXPECT_EQ(loader->GetSceneArguments("nonogram", "Nonogram"), args);
    // Asserted rather than expected, because the next line reads through the pointer.
    ASSERT_NE(loader->GetSceneArguments<NonogramArgs>("nonogram", "Nonogram"), nullptr);
    EXPECT_EQ(loader->GetSceneArguments<NonogramArgs>("nonogram", "Nonogram")->level, 7);
    // The same scene name under another bundle is another key.
    EXPECT_EQ(loader->GetSceneArguments("other", "Nonogram"), nullptr);

    // A refused load stores nothing.
    loader->LoadScene("nonogram", "Nonogram", LoadSceneMode::Additive, std::make_shared<NonogramArgs>());
    // Nonogram is already loaded, so the request above was refused and the new object it carried
    // must not replace the first one.
    EXPECT_EQ(loader->GetSceneArguments("nonogram", "Nonogram"), args);

    loader->UnloadScene("nonogram", "Nonogram");
    // The entry goes during the UnloadScene call, before any frame has run.
    EXPECT_EQ(loader->GetSceneArguments("nonogram", "Nonogram"), nullptr);

    // A single load drops every stored entry except its own.
    loader->SetArgumentsForScene("popup-pause", "PopupPause", std::make_shared<SceneArguments>());
    auto mapArgs = std::make_shared<SceneArguments>();
    // Both checks below come before the next frame: the clearing and the storing of the new entry
    // happen when the load starts, not when it completes.
    loader->LoadScene("map-classic", "MapClassic", LoadSceneMode::Single, mapArgs);
    EXPECT_EQ(loader->GetSceneArguments("popup-pause", "PopupPause"), nullptr);
    EXPECT_EQ(loader->GetSceneArguments("map-classic", "MapClassic"), mapArgs);
    Frames();

    // The loading transition drops them as it starts.
    loader->SetArgumentsForScene("popup-pause", "PopupPause", std::make_shared<SceneArguments>());
    auto levelArgs = std::make_shared<NonogramArgs>();
    // The new entry has to be stored after the old ones are dropped, or the transition would lose
    // its own arguments. All three checks run before the first frame.
    auto run = loader->LoadSceneWithLoading("nonogram", "Nonogram", levelArgs);
    EXPECT_EQ(loader->GetSceneArguments("popup-pause", "PopupPause"), nullptr);
    EXPECT_EQ(loader->GetSceneArguments("map-classic", "MapClassic"), nullptr);
    EXPECT_EQ(loader->GetSceneArguments("nonogram", "Nonogram"), levelArgs);
    // The transition involves two loads, its own loading scene and the target, so it is given four
    // frames.
    Frames(4);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(loader->GetSceneArguments("nonogram", "Nonogram"), levelArgs);
}

TEST_F(SceneLoaderTest, ASceneThatCannotBeLoadedLeavesTheOpenScreensAsTheyWereAndSaysWhich) {
    auto mapArgs = std::make_shared<SceneArguments>();
    loader->LoadScene("map-classic", "MapClassic", LoadSceneMode::Single, mapArgs);
    Frames();
    loader->LoadScene("popup-pause", "PopupPause", LoadSceneMode::Additive);
    Frames();
    // Drops the two signals of the scenes opened above, so that the list can be checked for being
    // empty.
    signals.clear();
    // Created after the successful loads, so it counts only what the failing ones log: one error
    // for each of the two modes.
    Engine::Testing::LogCapture log;
    // Level selection is not registered: neither a single nor an additive load of it may clear the
    // stack or the arguments of the screens that stay.
    for (const auto mode : {LoadSceneMode::Single, LoadSceneMode::Additive})
        loader->LoadScene("level-select", "LevelSelect", mode, std::make_shared<SceneArguments>());
    Frames();
    // The failed single load is the telling one: had the stack been cleared before the scene was
    // known to be loadable, both names would be gone while their scenes were still open.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"MapClassic", "PopupPause"}));
    EXPECT_EQ(loader->CurrentSingleScene(), "PopupPause");
    EXPECT_EQ(loader->GetSceneArguments("map-classic", "MapClassic"), mapArgs);
    // The arguments passed with a failed load must not stay stored for a scene that never opened.
    EXPECT_EQ(loader->GetSceneArguments("level-select", "LevelSelect"), nullptr);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("MapClassic"));
    EXPECT_TRUE(signals.empty()) << "no screen change was announced";
    EXPECT_EQ(log.Count(Engine::LogType::Error, "[SceneLoader] Cannot open level-select/LevelSelect"), 2);
    // The screens still work: the popup closes and the map opens a registered scene.
    loader->UnloadScene("popup-pause", "PopupPause");
    // Requested without a frame after the unload. The stack goes from MapClassic and PopupPause to
    // MapClassic alone, and the single load then replaces that with Nonogram.
    loader->LoadScene("nonogram", "Nonogram", LoadSceneMode::Single);
    Frames();
    EXPECT_EQ(Stack(), std::vector<std::string>{"Nonogram"});
}

TEST_F(SceneLoaderTest, LoadingTransitionOpensTheTargetOverItAndHoldsInputUntilHidden) {
    struct Case {
        const char* name;
        std::vector<std::string> popupsFirst;  // opened additively over the map first
    };
    // The temporary vector lives until the loop ends, so the reference to each case stays valid.
    for (const Case& c : std::vector<Case>{{"from a screen", {}}, {"from a screen with a popup", {"PopupPause"}}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        loader->LoadScene("map-classic", "MapClassic", LoadSceneMode::Single);
        // The popup is requested while the map is still loading; the frames that follow complete
        // both.
        for (const auto& popup : c.popupsFirst) loader->LoadScene("popup-pause", popup, LoadSceneMode::Additive);
        Frames();
        signals.clear();

        // Input is held from the call itself, before any frame, so no tap or back key can reach
        // the old screen while the loading scene is on its way.
        auto run = loader->LoadSceneWithLoading("nonogram", "Nonogram");
        EXPECT_TRUE(touch->IsLocked());
        EXPECT_FALSE(KVKit::KVBackKeyManager::IsHandlingBackKey());
        Frames(4);
        ASSERT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_TRUE(SceneManager::IsSceneLoaded("LoadingSceneTransition"));
        EXPECT_TRUE(SceneManager::IsSceneLoaded("Nonogram"));
        EXPECT_FALSE(SceneManager::IsSceneLoaded("MapClassic"));
        // Every scene the transition replaced is gone from the stack; the transition never stands on it.
        EXPECT_EQ(Stack(), std::vector<std::string>{"Nonogram"});
        // The loading scene is loaded as well but is not announced; only the target sends a
        // signal.
        EXPECT_EQ(signals, std::vector<std::string>{"Nonogram:loading"});
        // The finished task does not end the loading: the touch lock is held until someone calls
        // Hide.
        EXPECT_TRUE(touch->IsLocked());

        indicator->Hide();
        Frames();
        EXPECT_FALSE(touch->IsLocked());
        EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());
        EXPECT_EQ(backKey->Locks(), 0);
        EXPECT_FALSE(SceneManager::IsSceneLoaded("LoadingSceneTransition"));
        // The map was on the stack before the transition and opens again.
        loader->LoadScene("map-classic", "MapClassic", LoadSceneMode::Single);
        // The signal is sent during the call, so no frame is needed. Had the map been refused
        // because of a name left on the stack, the last entry would still be "Nonogram:loading".
        EXPECT_EQ(signals.back(), "MapClassic:loading");
    }
}

// The level screen's next level: the open puzzle scene asks for itself with new arguments. The
// stack refuses a load of an open scene, but the transition replaces it first, so a new copy of
// the scene opens and reads the new arguments, with or without a popup over the old one.
TEST_F(SceneLoaderTest, TheOpenSceneOpensAgainOverTheLoadingTransitionWithItsNewArguments) {
    for (const bool withPopup : {false, true}) {
        SCOPED_TRACE(withPopup ? "with a popup over it" : "alone");
        SetUp();
        // One entry for each time the scene is built. An entry turns false once its object is
        // destroyed, which tells the old copy from the new one.
        std::vector<Engine::Ref<Engine::GameObject>> copies;
        // The builder holds a reference to copies, so it may run only while this iteration's
        // vector exists.
        SceneManager::RegisterScene("nonogram", "Nonogram", [&](Engine::Scene& scene) {
            copies.emplace_back(scene.CreateRoot("NonogramRoot"));
        });
        auto first = std::make_shared<NonogramArgs>();
        first->level = 6;
        loader->LoadScene("nonogram", "Nonogram", LoadSceneMode::Single, first);
        Frames();
        if (withPopup) loader->LoadScene("popup-pause", "PopupPause", LoadSceneMode::Additive);
        Frames();
        // Fixes the starting point: one build so far, so a second entry later can only come from
        // the transition.
        ASSERT_EQ(copies.size(), 1u);

        auto next = std::make_shared<NonogramArgs>();
        next->level = 7;
        auto run = loader->LoadSceneWithLoading("nonogram", "Nonogram", next);
        Frames(4);
        ASSERT_TRUE(run.IsCompletedSuccessfully());
        // Without a rebuild the old scene would still satisfy the stack check below, so the number
        // of copies is what proves that the scene opened again.
        ASSERT_EQ(copies.size(), 2u) << "no new copy was opened";
        EXPECT_FALSE(copies[0]) << "the old copy is gone";
        EXPECT_TRUE(copies[1]);
        EXPECT_FALSE(SceneManager::IsSceneLoaded("PopupPause"));
        EXPECT_EQ(Stack(), std::vector<std::string>{"Nonogram"});
        auto args = loader->GetSceneArguments<NonogramArgs>("nonogram", "Nonogram");
        ASSERT_TRUE(args);
        // Level 7 came with the second request; 6 would mean that the arguments of the replaced
        // copy had survived.
        EXPECT_EQ(args->level, 7);
        // Gives the back-key lock back before the next round, since the switch is static and SetUp
        // does not turn it on.
        indicator->Hide();
        Frames();
    }
}

// Each case breaks the transition in a different way, yet all must end alike: a faulted task, one
// logged failure, no target scene, and touch and back key free again.
TEST_F(SceneLoaderTest, FailedTransitionLoadsReleaseTheLocksAndReport) {
    struct Case {
        const char* name;
        bool registerIndicator;
        std::string bundle, scene;
        bool emptyStack;
    };
    const std::vector<Case> cases = {
        {"target scene missing", true, "nonogram", "Missing", false},
        {"no loading indicator", false, "nonogram", "Nonogram", false},
        {"empty stack", true, "nonogram", "Nonogram", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Registering null over the fixture's indicator stands for a game without that service.
        if (!c.registerIndicator) GameServices::RegisterService<ILoadingIndicator>(nullptr);
        // GameInitialization is the only name on the new loader's stack, so this unload empties
        // it.
        if (c.emptyStack) loader->UnloadScene("boot", "GameInitialization");
        Frames();
        Engine::Testing::LogCapture log;
        auto run = loader->LoadSceneWithLoading(c.bundle, c.scene);
        Frames(4);
        EXPECT_TRUE(run.IsFaulted());
        EXPECT_EQ(log.Count("with the loading transition failed"), 1);
        EXPECT_FALSE(SceneManager::IsSceneLoaded(c.scene));
        EXPECT_FALSE(touch->IsLocked());
        EXPECT_TRUE(KVKit::KVBackKeyManager::IsHandlingBackKey());
        EXPECT_EQ(backKey->Locks(), 0);
        // This is the fixture's own indicator, which must be idle even in the case where the
        // loader could not find it.
        EXPECT_FALSE(indicator->IsLoadingActive());
    }
}

TEST_F(SceneLoaderTest, ScreenTriggerOpensItsSceneOnEveryClick) {
    // SetUp does not register the loader, and the trigger is given no loader directly, so it is
    // made available as a service.
    GameServices::RegisterService<ISceneLoader>(loader);
    auto* object = Engine::GameObject::Create("PauseButton");
    auto* button = object->AddComponent<Engine::Button>();
    auto* trigger = object->AddComponent<BaseScreenTrigger>();
    // The fields are filled in before the first frame, because the trigger has subscribed to its
    // button by then.
    trigger->Button = button;
    trigger->AssetBundle = "popup-pause";
    trigger->Scene = "PopupPause";
    trigger->Mode = LoadSceneMode::Additive;
    trigger->Args = std::make_shared<SceneArguments>();
    Frames(1);  // the trigger subscribes before its first frame

    button->onClick.Invoke();
    // Checked before any frame: the click reaches the loader within Invoke, and the signal is sent
    // from there.
    EXPECT_EQ(signals, std::vector<std::string>{"PopupPause:loading"});
    EXPECT_EQ(loader->GetSceneArguments("popup-pause", "PopupPause"), trigger->Args);
    Frames();
    EXPECT_TRUE(SceneManager::IsSceneLoaded("PopupPause"));
    // The popup has to be closed first, or the second click would be refused because its scene is
    // still open.
    loader->UnloadScene("popup-pause", "PopupPause");
    Frames();
    button->onClick.Invoke();
    // A second signal shows that the trigger stays subscribed after its first click.
    EXPECT_EQ(signals.size(), 2u);
}

TEST_F(SceneLoaderTest, UnloadWithEmptyStackThrows) {
    loader->UnloadScene("boot", "GameInitialization");
    // The name leaves the stack during the call, so the second unload finds it empty without a
    // frame in between.
    EXPECT_TRUE(Stack().empty());
    EXPECT_THROW(loader->UnloadScene("boot", "GameInitialization"), KVKit::InvalidOperationException);
}

// Frames run after every step because a screen is reported when its load or unload completes.
// Closing the popup reports the screen beneath it again, so three steps give MapClassic,
// PopupPause and MapClassic.
TEST_F(SceneLoaderTest, ScreensAreReportedToAnalyticsWhenLoadsAndUnloadsComplete) {
    loader->LoadScene("map-classic", "MapClassic", LoadSceneMode::Single);
    Frames();
    loader->LoadScene("popup-pause", "PopupPause", LoadSceneMode::Additive);
    Frames();
    loader->UnloadScene("popup-pause", "PopupPause");
    Frames();

    EXPECT_EQ(SceneLoader::SceneHistory(), (std::vector<std::string>{"MapClassic", "PopupPause", "MapClassic"}));
    std::vector<std::string> screens;
    for (const auto& r : recorder->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event)) {
        // Other events may be recorded as well; only screen reports are compared.
        if (r.name != "screen") continue;
        // Asserted because the following lines index both parameters, the screen name at 0 and the
        // elapsed time at 1.
        ASSERT_EQ(r.parameters.size(), 2u);
        EXPECT_EQ(r.parameters[1].parameterKey, "time_elapsed");
        ASSERT_NE(r.parameters[0].Text(), nullptr);
        screens.push_back(*r.parameters[0].Text());
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MapClassic", "PopupPause", "MapClassic"}));
    std::vector<std::string> properties;
    // Turns each property into text such as "current_screen=MapClassic", adding "@" and the first
    // platform only when the property is limited to certain platforms.
    for (const auto& r : recorder->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::UserProperty))
        properties.push_back(r.name + "=" + r.value + (r.platforms.empty() ? "" : "@" + r.platforms[0]));
    // Each report sets the current screen and as many previous ones as the history holds, at most
    // two. The three reports therefore write 1, 2 and 3 properties, six in all, and the order of
    // the list matters.
    EXPECT_EQ(properties, (std::vector<std::string>{"current_screen=MapClassic", "current_screen=PopupPause",
                                                    "previous_screen=MapClassic@Amplitude", "current_screen=MapClassic",
                                                    "previous_screen=PopupPause@Amplitude",
                                                    "previous_screen2=MapClassic@Amplitude"}));
}

}  // namespace
