/*
 * Checks the start-up operations one at a time against an engine whose clock moves only when a
 * test steps it. A test installs callbacks or services through static setters, calls one
 * operation, then reads the effect from captured log lines, recorded calls, or the scene and
 * service registries. Those setters and registries outlive a single call, so looped cases clear or
 * reinstall what they depend on before each round. Operations that return a task or routine need
 * frames stepped before their outcome can be read, while the promise-based ones settle inside the
 * call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/InfoSetter.h"
#include "framework/app/KVApp.h"
#include "framework/async/Promise.h"
#include "framework/errors/KVException.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "startup/boot/GameInitialization.h"
#include "startup/boot/GameInitializationGraphics.h"
#include "startup/boot/IGameContentSteps.h"
#include "startup/services/GameServices.h"
#include "startup/services/ServicesController.h"
#include "startup/services/ServicesFactory.h"

namespace {

using Quintara::Initialization::GameInitialization;
using Quintara::Initialization::GameInitializationGraphics;
using Quintara::Persistence::KVPlayerPrefs;
using Quintara::ServiceLocator::GameServices;

class StartupOperationsTest : public testing::Test {
protected:
    // Fixture members are constructed before SetUp runs, so the folder's path is already available
    // when it is handed to the application.
    void SetUp() override { Engine::Application::Configure({.dataDir = data.Path()}); }
    // The service registry is static; a service left in it would be found by the next test.
    void TearDown() override { GameServices::Clear(); }

    // Declared first and therefore destroyed last, so the data folder outlives the runtime and the
    // log capture.
    Engine::Testing::TempDir data;
    Engine::Runtime runtime;
    Engine::Testing::LogCapture log;
};

TEST_F(StartupOperationsTest, TheConsentPromptOpensOnlyUntilAnsweredAndWaitsForTheAnswer) {
    const std::string bundle = "privacy-policy-gdpr";
    const std::string scene = "PopupPrivacyPolicyGDPR";
    struct Case {
        const char* name;
        bool answeredBefore;  // the popup was answered on an earlier run
        bool loader;          // a scene loader is registered
        bool popup;           // the popup's scene exists
        bool opens;
        // True only for the case that opens the popup: with no prompt on screen there is no answer
        // to wait for, and the task must end by itself.
        bool waitsForAnswer;
        // Null means that no "Not asking for consent" line may appear at all.
        const char* warning;  // the reason it did not ask, or none
    };
    const Case cases[] = {
        {"answered before: nothing opens", true, true, true, false, false, nullptr},
        {"never answered: opens and waits", false, true, true, true, true, nullptr},
        {"no scene loader: the failure is dropped", false, false, true, false, false, "No scene loader"},
        {"no popup scene: no endless wait", false, true, false, false, false, "is not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty registries. Without this, the case without a scene loader
        // would still find the one the case before it registered, and the case without a popup
        // scene would find the earlier registration.
        GameServices::Clear();
        log.Clear();
        Engine::SceneManager::ResetRegistryForTests();
        // The key stores the opposite of the case's flag: true means the question is still open,
        // so a player who answered before is stored as false.
        KVPlayerPrefs::Set<bool>(GameInitializationGraphics::GDPRFirstTimeKey, !c.answeredBefore);
        if (c.loader) Quintara::Services::ServicesFactory::InitializeSceneLoader("GameInitialization");
        if (c.popup)
            Engine::SceneManager::RegisterScene(bundle, scene,
                                                [](Engine::Scene&) { Engine::GameObject::Create("card"); });

        // The task is kept and polled, because the prompt only advances while frames are stepped.
        auto ask = GameInitializationGraphics::TryToAskGDPRConsent();
        Engine::Testing::StepFrames(runtime, 30);
        // Thirty frames are enough for the scene to load where it can; in the other cases they
        // show that nothing opens late.
        EXPECT_EQ(Engine::SceneManager::IsSceneLoaded(scene), c.opens);
        EXPECT_EQ(ask.IsCompleted(), !c.waitsForAnswer);
        if (c.waitsForAnswer) {
            KVPlayerPrefs::Set<bool>(GameInitializationGraphics::GDPRFirstTimeKey, false);  // the player answers
            Engine::Testing::StepFrames(runtime, 7);  // within the next check, 100 ms later
            EXPECT_TRUE(ask.IsCompleted());
        }
        // A failed task also counts as completed, so this separate check proves that the missing
        // scene loader is logged and not passed on to the caller.
        EXPECT_TRUE(ask.IsCompletedSuccessfully());
        // With a warning, its text must be logged exactly once; without one, the general phrase is
        // searched for and must be found zero times.
        EXPECT_EQ(log.Count(std::string(c.warning ? c.warning : "Not asking for consent")), c.warning ? 1 : 0);
        // The popup has to be gone before the next case asks whether it is loaded. Unloading is
        // asynchronous, which is why two more frames follow.
        if (c.opens) Engine::SceneManager::UnloadSceneAsync(scene);
        Engine::Testing::StepFrames(runtime, 2);
    }
}

TEST_F(StartupOperationsTest, TheCrashReportProbeWaitsTenSecondsAndEnds) {
    auto* object = Engine::GameObject::Create("screen");
    object->SetActive(false);  // no start-up sequence here
    auto* screen = object->AddComponent<GameInitializationGraphics>();
    // The screen's own object is inactive, so a second, active object runs the routine for it.
    auto* host = Engine::GameObject::Create("host")->AddComponent<Engine::Behaviour>();
    auto probe = host->StartRoutine(screen->ForceCrashlyticsError());
    // The two steps bracket the limit: at 9.9 s the probe must still wait, and at 10.1 s it must
    // have ended.
    runtime.Step(9.9);
    EXPECT_TRUE(probe.IsRunning());
    runtime.Step(0.2);
    EXPECT_FALSE(probe.IsRunning());
}

// Its values play no part; the test only compares which object is registered, so empty answers are
// enough.
class EarlierRemoteConfig : public KVKit::IRemoteConfig {
public:
    std::string GetValue(const std::string&) override { return {}; }
    std::string GetRemoteValue(const std::string&) override { return {}; }
};

TEST_F(StartupOperationsTest, ModulesToServicesPutsTheFrameworksRemoteConfigurationOverAnEarlierOne) {
    Engine::Testing::TempDir resources;
    std::filesystem::create_directories(resources.Path() / "KVRemoteConfig");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the resource root is set and the framework starts.
    std::ofstream(resources.Path() / "KVRemoteConfig" / "Defaults.json") << R"({"K": 1})";
    Engine::Resources::SetRoot(resources.Path());
    auto earlier = std::make_shared<EarlierRemoteConfig>();
    GameServices::RegisterService<KVKit::IRemoteConfig>(earlier);
    Quintara::Services::ServicesController controller;
    controller.ConvertKVModulesToServices();  // before the framework has one: the earlier one stays
    EXPECT_EQ(GameServices::GetService<KVKit::IRemoteConfig>(), earlier);

    KVKit::KVApp::Initialize(KVKit::KVArguments{});
    // The framework's configuration appears only after some frames. The assertion stops the test
    // here if it never does, since the comparison below would otherwise have nothing to compare
    // with.
    ASSERT_TRUE(runtime.RunUntil([] { return KVKit::KVApp::RemoteConfig() != nullptr; }, 600));
    controller.ConvertKVModulesToServices();
    // Compares addresses: the second conversion must have replaced the earlier object registered
    // under the same interface.
    EXPECT_EQ(GameServices::GetService<KVKit::IRemoteConfig>().get(), KVKit::KVApp::RemoteConfig());
    // The framework's state is static as well, and is reset so that later tests do not meet an
    // initialized one.
    KVKit::KVApp::ResetForTesting();
}

// Content steps that only report their providers' progress.
class ProgressOnlySteps : public Quintara::Initialization::IGameContentSteps {
public:
    explicit ProgressOnlySteps(std::vector<float> values) : progress(std::move(values)) {}
    void InitializeResourceProviders() override {}
    // This and the other steps return finished tasks, so no frame is needed to get past them.
    KVKit::Task<void> DownloadCampaignContent() override { return KVKit::Task<void>::FromResult(); }
    KVKit::Task<void> InitializeCampaignProgressions() override { return KVKit::Task<void>::FromResult(); }
    KVKit::Task<void> DownloadPriorityPackages() override { return KVKit::Task<void>::FromResult(); }
    KVKit::Task<bool> OpenFirstLevel() override { return KVKit::Task<bool>::FromResult(false); }
    std::vector<float> ResourcesProviderProgress() const override { return progress; }
    std::vector<float> progress;
};

// The mean is the sum over the count: 0.1, 0.2 and 0.6 add up to 0.9, and divided by three give
// 0.3. An empty list must give 0 and not the result of 0 / 0, which would fail the comparison
// because NaN is near nothing.
TEST_F(StartupOperationsTest, TheProvidersProgressIsTheirMeanAndNothingWithoutProviders) {
    const struct {
        const char* name;
        std::vector<float> providers;
        float mean;
    } cases[] = {
        {"two providers", {0.25f, 0.75f}, 0.5f},
        {"one done, one not started", {1.0f, 0.0f}, 0.5f},
        {"three", {0.1f, 0.2f, 0.6f}, 0.3f},
        {"no provider", {}, 0.0f},
    };
    for (const auto& c : cases) {
        GameServices::Clear();
        GameInitialization::SetContentSteps(std::make_shared<ProgressOnlySteps>(c.providers));
        GameInitialization sequence;
        // The tolerance covers float rounding, as values like 0.1 and 0.2 have no exact binary
        // form.
        EXPECT_NEAR(sequence.GetResourcesProviderProgress(), c.mean, 1e-6) << c.name;
    }
    // Null removes the content steps, a different path from steps that report an empty list; both
    // must give zero.
    GameInitialization::SetContentSteps(nullptr);
    GameServices::Clear();
    GameInitialization sequence;
    EXPECT_EQ(sequence.GetResourcesProviderProgress(), 0.0f) << "no content steps";
}

TEST_F(StartupOperationsTest, UserPropertiesFollowTheBackendLoginAndAlwaysEndWithTheNotificationState) {
    struct Case {
        const char* name;
        bool hooks;   // the game's operations are installed
        bool logged;  // the framework login holds a hosted-backend login
        const char* status;
        // Compared as a whole, so the order counts too: the notification state comes last whenever
        // it is sent.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"logged in: the analytics user id",
         true,
         true,
         "FirebaseLogin Status: Logged",
         {"property user_id=user-1", "notification state"}},
        {"not logged in: later logins are heard",
         true,
         false,
         "FirebaseLogin Status: Not Logged",
         {"listen to logins", "notification state"}},
        {"nothing installed: not logged, nothing sent", false, false, "FirebaseLogin Status: Not Logged", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::vector<std::string> calls;
        KVKit::InfoSetter::Services setter;
        // The setter is installed in every case, even the one without hooks, so an empty call list
        // there means that nothing was sent although it could have been.
        setter.GameUserId = [] { return std::string("user-1"); };
        setter.SetUserProperty = [&](const std::string& name, const std::string& value) {
            calls.push_back("property " + name + "=" + value);
        };
        KVKit::InfoSetter::SetServices(setter);
        GameInitialization::ExternalOperations operations;
        // Without hooks the operations stay empty functions, which must be skipped and read as not
        // logged in.
        if (c.hooks) {
            operations.IsLoggedIntoBackend = [&c] { return c.logged; };
            operations.ListenToLogins = [&] { calls.push_back("listen to logins"); };
            operations.SendNotificationState = [&] { calls.push_back("notification state"); };
        }
        GameInitialization::SetExternalOperations(operations);
        GameInitialization::InitializeUserProperties();
        // The two status texts do not contain each other, so a count of one cannot come from the
        // opposite outcome.
        EXPECT_EQ(log.Count(c.status), 1);
        EXPECT_EQ(calls, c.calls);
    }
    // The installed setter writes to a vector local to the loop, so it is dropped here. The game's
    // operations need no such step, because the last case installed empty ones.
    KVKit::InfoSetter::SetServices({});
}

TEST_F(StartupOperationsTest, RestoringPurchasesLogsWhetherTheShopRestoredThem) {
    using Restore = std::function<KVKit::Promise<void>()>;
    // A missing restore function must end like a refused one: logged as not restored, without
    // calling the empty function.
    const struct {
        const char* name;
        Restore restore;
        const char* logged;
    } cases[] = {
        {"restored", [] { return KVKit::Promise<void>::Resolved(); }, "Purchases restored."},
        {"refused",
         [] {
             return KVKit::Promise<void>::Rejected(
                 KVKit::KVException("store unavailable", KVKit::KVStatusCode::ERROR_OPERATION));
         },
         "Purchases not restored."},
        {"no shop library", nullptr, "Purchases not restored."},
    };
    for (const auto& c : cases) {
        log.Clear();
        GameInitialization::ExternalOperations operations;
        operations.RestorePurchases = c.restore;
        GameInitialization::SetExternalOperations(operations);
        // These promises are already settled, so the outcome is logged during the call and no
        // frame is stepped.
        GameInitialization::ForceRestorePurchases();
        EXPECT_EQ(log.Count(c.logged), 1) << c.name;
        // The sum rules out both lines being logged for one attempt.
        EXPECT_EQ(log.Count("Purchases restored.") + log.Count("Purchases not restored."), 1) << c.name;
    }
    // A restore that answers later is logged when it does.
    KVKit::Promise<void> pending;
    GameInitialization::ExternalOperations operations;
    // The lambda captures a copy, so resolving the local promise below reaches the operation only
    // because copies share one state.
    operations.RestorePurchases = [pending] { return pending; };
    GameInitialization::SetExternalOperations(operations);
    log.Clear();
    GameInitialization::ForceRestorePurchases();
    // The shared beginning of both messages is searched for, so neither outcome may be logged
    // while the promise is open.
    EXPECT_EQ(log.Count("Purchases"), 0);
    pending.Resolve();
    EXPECT_EQ(log.Count("Purchases restored."), 1);
}

TEST_F(StartupOperationsTest, TheStartUpAnalyticsSendTheirUserPropertiesOncePerCall) {
    int sent = 0;
    GameInitialization::SendAnalytics();  // nothing installed: nothing to send, no failure
    GameInitialization::ExternalOperations operations;
    operations.SendStartUserProperties = [&] { ++sent; };
    GameInitialization::SetExternalOperations(operations);
    GameInitialization::SendAnalytics();
    GameInitialization::SendAnalytics();
    // Three calls but two sends: the call made before the hook was installed is not made up for
    // later, and repeated calls are not merged.
    EXPECT_EQ(sent, 2);
}

}  // namespace
