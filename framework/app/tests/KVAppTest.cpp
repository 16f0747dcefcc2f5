/*
 * Runs the app's start-up, restart and failure paths over fake modules, advancing the frame loop
 * by hand. The fixture registers a bootstrap scene and a first scene, and fills the factories with
 * ones that create a FakeModule, keep it by name and give it a shared journal. Because the modules
 * write into the same journal, its order shows the order of calls across them. A test adjusts the
 * factories, calls Start and runs frames until the first scene's load counter rises, then reads
 * the journal, the progress values and the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVInitialization.h"
#include "framework/app/KVPlaceholderModule.h"
#include "framework/debug/KVDebugTools.h"
#include "framework/remoteconfig/KVRemoteConfig.h"
#include "framework/testsupport/FrameFixture.h"
#include "platform/HostedBackendApp.h"

namespace {

using KVKit::KVApp;
using Journal = std::vector<std::string>;

// A module that writes its calls into a shared journal and reports itself ready when told.
class FakeModule : public KVKit::IKVAppComponent {
public:
    FakeModule(std::string moduleName, std::shared_ptr<Journal> sharedJournal)
        : name(std::move(moduleName)), journal(std::move(sharedJournal)) {}
    void Initialize() override {
        journal->push_back(name + ".Initialize");
        ++initializeCalls;
        // The journal entry and the count come before the throw, so a failed attempt can still be
        // seen, and ready keeps its earlier value.
        if (throwOnInitialize) throw std::runtime_error(name + " cannot start");
        ready = readyOnInitialize;
    }
    void Shutdown() override {
        journal->push_back(name + ".Shutdown");
        // Ready falls back to false, so after a restart the module has to pass through Initialize
        // again before it counts as started.
        ready = false;
    }
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override { journal->push_back(name + ".ForcePersist"); }
    bool Initialized() const override { return ready; }

    std::string name;
    std::shared_ptr<Journal> journal;
    bool readyOnInitialize = true;
    bool throwOnInitialize = false;
    bool ready = false;
    int initializeCalls = 0;
};

// The expected registration order, by the names RegisteredNames gives. Index 2 is the real remote
// configuration, which has no fake here and so writes nothing into the journal; the last entry is
// registered by the shop hook.
const std::vector<std::string> kModuleOrder = {
    "DLCManager", "PrivacyPolicy", "KVRemoteConfig", "Session",      "AudioAnalyticsHandler",
    "KVAuth",     "KVSaveArchive", "KVLocalSave",    "KVAudio",      "KVRealWorldClocks",
    "KVSocial",   "KVLogin",       "Rating",         "CreditManager"};

// Taken from KVInitialization so that a start through Start and one through the bootstrap
// component lead to the same scene.
constexpr const char* kFirstScenePath = KVKit::KVInitialization::firstScenePath;

class KVAppTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        std::filesystem::create_directories(resources / "KVRemoteConfig");
        // One default for the real remote configuration to load. The number 1 comes back from
        // GetValue as a text with quotes around it.
        std::ofstream(resources / "KVRemoteConfig" / "Defaults.json") << R"({"K": 1})";
        Engine::Resources::SetRoot(resources.Path());

        // Builds a factory for one name. The name is captured by value because the factory runs
        // later, during start-up. Each run replaces the entry in modules, so a module created a
        // second time would show up as a new object there.
        auto make = [this](const char* name) {
            return [this, name](const KVKit::KVArguments&) -> std::shared_ptr<KVKit::IKVAppComponent> {
                auto module = std::make_shared<FakeModule>(name, journal);
                modules[name] = module;
                return module;
            };
        };
        factories.DLC = make("DLCManager");
        factories.PrivacyPolicy = make("PrivacyPolicy");
        factories.Session = make("Session");
        factories.AudioAnalyticsHandler = make("AudioAnalyticsHandler");
        factories.Auth = make("KVAuth");
        // The archive's factory is also given the restore callbacks. They are kept so that a test
        // can play the part of the save archive and call them; make is captured by copy because it
        // is local to SetUp.
        factories.SaveArchive = [this, make](const KVKit::KVArguments& a,
                                             const KVKit::KVAppModuleFactories::SaveArchiveHandlers& h) {
            handlers = h;
            return make("KVSaveArchive")(a);
        };
        factories.LocalSave = make("KVLocalSave");
        factories.Audio = make("KVAudio");
        factories.RealWorldClocks = make("KVRealWorldClocks");
        factories.Social = make("KVSocial");
        factories.Login = make("KVLogin");
        factories.Rating = make("Rating");

        Engine::SceneManager::RegisterScene("boot", "Boot", [](Engine::Scene&) {
            Engine::GameObject::Create("Bootstrap")->AddComponent<KVKit::KVInitialization>();
        });
        // Loading this scene does nothing but count, and that count is the sign that start-up has
        // reached its end.
        Engine::SceneManager::RegisterScene("game-initialization", "GameInitialization",
                                            [this](Engine::Scene&) { ++firstSceneLoads; });
        // The second path is the one Start passes as GameFirstScene; this table ties it to the key
        // and name registered above.
        KVApp::SetBuildScenes({{"Assets/Scenes/Boot.scene", "boot", "Boot"},
                               {kFirstScenePath, "game-initialization", "GameInitialization"}});
        progressToken = KVApp::InitializationProgressEvent.Subscribe([this](float p) { progress.push_back(p); });
    }
    void TearDown() override {
        // The hooks are static and may hold lambdas that capture this fixture or a test's locals,
        // so they are cleared before those go away.
        KVKit::KVInitialization::SetGameHooks(nullptr, nullptr);
        KVApp::ResetForTesting();  // the modules go before the frame loop they live in
        FrameFixture::TearDown();
    }

    // The shop library's hook: its credit manager is registered last.
    std::function<void(KVKit::KVAppLifecycleManager&)> ShopHook() {
        return [this](KVKit::KVAppLifecycleManager& lifecycle) {
            auto credits = std::make_shared<FakeModule>("CreditManager", journal);
            modules["CreditManager"] = credits;
            lifecycle.RegisterModule(credits);
        };
    }
    // The factories are handed over here and not in SetUp, so a test can replace some of them, or
    // empty the whole set, up to this call.
    void Start() {
        KVApp::SetModuleFactories(factories);
        KVKit::KVArguments arguments;
        arguments.GameFirstScene = kFirstScenePath;
        KVApp::Initialize(arguments, {}, nullptr, ShopHook());
    }
    // The argument is a running total for the test, not a number of new loads: after a restart the
    // caller passes 2. The result is false when the limit is reached first.
    bool RunToFirstScene(int loads = 1) {
        return runtime.RunUntil([&] { return firstSceneLoads >= loads; }, 600);
    }
    // Gives each module's name in registration order, whichever of the three kinds it is. A module
    // of another kind adds no name, which makes the list shorter than kModuleOrder and fails the
    // comparison.
    std::vector<std::string> RegisteredNames() const {
        std::vector<std::string> names;
        for (const auto& module : manager->Modules()) {
            if (auto* fake = dynamic_cast<FakeModule*>(module.get()))
                names.push_back(fake->name);
            else if (dynamic_cast<KVKit::KVRemoteConfig*>(module.get()))
                names.push_back("KVRemoteConfig");
            else if (auto* placeholder = dynamic_cast<KVKit::KVPlaceholderModule*>(module.get()))
                names.push_back(placeholder->Name());
        }
        return names;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal->begin(), journal->end(), entry));
    }

    Engine::Testing::TempDir resources;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::map<std::string, std::shared_ptr<FakeModule>> modules;
    KVKit::KVAppModuleFactories factories;
    KVKit::KVAppModuleFactories::SaveArchiveHandlers handlers;
    std::vector<float> progress;
    int progressToken = 0;
    int firstSceneLoads = 0;
};

TEST_F(KVAppTest, StartUpCreatesTheModulesInTheFixedOrderAndOpensTheFirstScene) {
    Start();
    ASSERT_TRUE(RunToFirstScene());
    EXPECT_TRUE(KVApp::IsInitialized());
    EXPECT_EQ(RegisteredNames(), kModuleOrder);
    // Initialisation follows registration order, one module after the other.
    std::vector<std::string> started;
    // ".Initialize" has 11 characters, so "KVAuth.Initialize", with 17, is cut to its first 6:
    // "KVAuth".
    for (const auto& entry : *journal)
        if (entry.ends_with(".Initialize")) started.push_back(entry.substr(0, entry.size() - 11));
    auto expected = kModuleOrder;
    expected.erase(expected.begin() + 2);  // the remote configuration is the framework's own
    EXPECT_EQ(started, expected);
    // Every module reports itself ready; the remote configuration is located through KVApp.
    for (const auto& module : manager->Modules()) EXPECT_TRUE(module->Initialized());
    ASSERT_NE(KVApp::RemoteConfig(), nullptr);
    // Both ways to the remote configuration must end at one object, the one created during
    // start-up.
    EXPECT_EQ(KVKit::KVRemoteConfig::Instance(), KVApp::RemoteConfigHandler());
    EXPECT_EQ(KVApp::RemoteConfig()->GetValue("K"), "\"1\"");
    EXPECT_EQ(KVApp::Auth, modules["KVAuth"]);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "[KVApp] initialization time = 00:00:"));
}

TEST_F(KVAppTest, ModulesInitialiseOneAtATimeAndProgressRunsThroughTheFixedPoints) {
    factories.Auth = [this](const KVKit::KVArguments&) {
        auto module = std::make_shared<FakeModule>("KVAuth", journal);
        // Initialize will run but leave ready false, so start-up stands still at this module until
        // the test sets the flag.
        module->readyOnInitialize = false;
        modules["KVAuth"] = module;
        return module;
    };
    Start();
    // 30 frames of 1/60 make half a second of frame time, enough to reach the sixth module and to
    // show that the seventh is not started.
    Frames(30, 1.0 / 60.0);
    ASSERT_EQ(Count("KVAuth.Initialize"), 1);
    EXPECT_EQ(Count("KVSaveArchive.Initialize"), 0) << "the next module waits for the slow one";
    EXPECT_FALSE(KVApp::IsInitialized());
    // Setting the flag is enough: no callback is involved, so start-up has to keep asking
    // Initialized.
    modules["KVAuth"]->ready = true;
    ASSERT_TRUE(RunToFirstScene());

    // Five fixed points come first, then 15 values that spread 0.7 over the 14 modules, then 1.
    // For k = 0 the value is 0.2 again, for k = 7 it is 0.55 and for k = 14 it is 0.9, which makes
    // 21 reports in all.
    std::vector<float> expected = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f};
    for (int k = 0; k <= 14; ++k) expected.push_back(0.2f + 0.7f * static_cast<float>(k) / 14.0f);
    expected.push_back(1.0f);
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-5) << i;
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "Module initialization progress: 100%"));
}

TEST_F(KVAppTest, UnbuiltModulesGetPlaceholdersThatReportThemselvesReady) {
    // Drops the factories SetUp made. The remote configuration is still the real one, and the shop
    // hook still adds its fake; the other twelve modules become placeholders.
    factories = {};
    Start();
    ASSERT_TRUE(RunToFirstScene());
    EXPECT_EQ(RegisteredNames(), kModuleOrder);
    for (const auto& module : manager->Modules()) EXPECT_TRUE(module->Initialized());
    // The log names each module as it becomes ready, in the fixed order.
    std::vector<std::string> logged;
    const std::string prefix = "[KVApp] Module initialized: ";
    for (const auto& record : KVKit::LogManagement::Records())
        if (record.Message.starts_with(prefix)) logged.push_back(record.Message.substr(prefix.size()));
    auto expected = kModuleOrder;
    // The log gives a placeholder the name it stands in for, but the fake its type name, so the
    // last entry is not "CreditManager".
    expected.back() = "FakeModule";  // the shop hook's module
    EXPECT_EQ(logged, expected);
}

TEST_F(KVAppTest, ARestoredSaveShutsTheModulesDownAndRestartsThemFromTheBootstrapScene) {
    // The restart goes through the bootstrap scene, whose component takes its hooks from here and
    // not from the arguments of Start.
    KVKit::KVInitialization::SetGameHooks([](KVKit::KVArguments&) {}, ShopHook());
    Start();
    ASSERT_TRUE(RunToFirstScene());
    // The callbacks were stored when the archive's factory ran, so they can be checked only after
    // a start.
    ASSERT_TRUE(handlers.SaveRestoring && handlers.SaveRestored && handlers.ArchiveStarting);
    // A copy of the list, not a reference. Shared pointers compare by address, so the comparison
    // after the restart holds only for the same objects in the same order.
    const auto before = manager->Modules();

    handlers.ArchiveStarting();
    EXPECT_EQ(Count("DLCManager.ForcePersist"), 1);

    // Cleared so that the first and last entries checked below belong to the shutdown. It runs
    // against the registration order: the module registered last stops first, so later modules can
    // still use earlier ones while they stop.
    journal->clear();
    handlers.SaveRestoring();
    EXPECT_FALSE(KVApp::IsInitialized());
    ASSERT_FALSE(journal->empty());
    EXPECT_EQ(journal->front(), "CreditManager.Shutdown");
    EXPECT_EQ(journal->back(), "DLCManager.Shutdown");

    // Shutting down and starting again are separate steps; the second load of the first scene
    // shows that the restart is complete.
    handlers.SaveRestored();
    ASSERT_TRUE(RunToFirstScene(2));
    EXPECT_TRUE(KVApp::IsInitialized());
    // The same objects, in the same list, were initialised again; nothing was created twice.
    EXPECT_EQ(manager->Modules(), before);
    // A count of 2 on each object also rules out replacements, because a module created anew would
    // have counted 1.
    for (const auto& [name, module] : modules) EXPECT_EQ(module->initializeCalls, 2) << name;
    EXPECT_FALSE(Logged(KVKit::LogLevel::Error, KVApp::KVAPP_INITIALIZATION_ERROR));
}

TEST_F(KVAppTest, AModuleThatFailsOrNeverReportsReadyIsLoggedAndStartUpGoesOn) {
    // Set before Start because the Session module below never reports itself ready; start-up waits
    // for it until this limit runs out.
    manager->moduleInitializationTimeout = 2.0f;
    factories.Session = [this](const KVKit::KVArguments&) {
        auto module = std::make_shared<FakeModule>("Session", journal);
        module->readyOnInitialize = false;
        modules["Session"] = module;
        return module;
    };
    factories.Audio = [this](const KVKit::KVArguments&) {
        auto module = std::make_shared<FakeModule>("KVAudio", journal);
        // The second way to fail: this module throws at once, while Session stays silent and has
        // to be timed out.
        module->throwOnInitialize = true;
        modules["KVAudio"] = module;
        return module;
    };
    Start();
    ASSERT_TRUE(RunToFirstScene());
    // The log names the type and not the module, so both failures appear under FakeModule and are
    // told apart by the rest of the text.
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "FakeModule did not report itself initialised"));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVApp] Module FakeModule failed in Initialize"));
    // The modules after the failing ones were still initialised.
    EXPECT_EQ(Count("KVSocial.Initialize"), 1);
    EXPECT_EQ(Count("CreditManager.Initialize"), 1);
    EXPECT_NEAR(progress.back(), 1.0f, 1e-6);
    EXPECT_TRUE(KVApp::IsInitialized());
}

// Keeps the last value set under each name. Increments are dropped, as the creation date arrives
// through SetUserProperty.
class RecordingProperties : public KVKit::IUserPropertyManager {
public:
    void SetUserProperty(const std::string& name, const std::string& value) override { set[name] = value; }
    void IncrementUserProperty(const std::string&, int) override {}
    std::map<std::string, std::string> set;
};

TEST_F(KVAppTest, TheGameHooksRunInTheirPlacesAndAFailingFixtureDoesNotStopStartUp) {
    auto properties = std::make_shared<RecordingProperties>();
    // Empty until the install hook runs, so a hook that was not called can be told from a duration
    // of zero.
    std::optional<std::chrono::steady_clock::duration> installTime;
    factories.UserProperties = properties;
    factories.RunFixtures = [this](const KVKit::KVArguments&) {
        journal->push_back("Fixtures");
        // Thrown after the journal entry, so the test sees both that the hook ran and that
        // start-up went on past its failure.
        throw std::runtime_error("fixture failed");
    };
    factories.CreationDate = [] { return std::string("20261227"); };
    factories.LogInstall = [&](std::chrono::steady_clock::duration d) {
        installTime = d;
        journal->push_back("Install");
    };
    Start();
    ASSERT_TRUE(RunToFirstScene());
    ASSERT_FALSE(journal->empty());
    EXPECT_EQ(journal->front(), "Fixtures") << "fixtures run before any module starts";
    EXPECT_EQ(journal->back(), "Install") << "the install event follows the last module";
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVApp] Fixtures failed: fixture failed"));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "Creation date: 20261227"));
    EXPECT_EQ(properties->set["creation_date"], "20261227");
    // Measured on the monotonic clock: never negative, whatever the time of day does.
    ASSERT_TRUE(installTime.has_value());
    EXPECT_GE(installTime->count(), 0);
}

TEST_F(KVAppTest, StartUpOverTheShippedResourcesReachesTheFirstSceneWithoutErrors) {
    // Replaces the temporary root from SetUp, so the remote configuration reads the shipped
    // defaults and not the single "K".
    Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
    // Leaves the modules to their placeholders, so an error found below comes from the framework,
    // the debug canvas or the shipped resources and not from a fake.
    factories = {};
    factories.DebugTools = KVKit::KVDebugTools::InstantiateKVCanvas;  // as the game hands it in
    Start();
    ASSERT_TRUE(RunToFirstScene());
    // The only errors are the reads of keys that deliberately have no default: the experiments
    // and the debug canvas's build-information text.
    std::vector<std::string> errors;
    for (const auto& record : KVKit::LogManagement::Records())
        if (record.Level >= KVKit::LogLevel::Error) errors.push_back(record.Message);
    // The whole list is compared in order, so one more error, one fewer or a change of order fails
    // the test. A new key read without a default would have to be added here.
    EXPECT_EQ(errors, (std::vector<std::string>{"experiment_1 key not found in default values!",
                                                "remoteStringTeste key not found in default values!"}));
    ASSERT_NE(KVApp::RemoteConfig(), nullptr);
    EXPECT_FALSE(KVApp::RemoteConfig()->GetValue("SkipLevelRemoteConfig").empty());
}

// The debug tools are the game's to hand in; KVApp runs them once start-up is done, over its
// instance manager, and only in a build whose configuration asks for them.
class KVAppDebugToolsTest : public KVAppTest, public testing::WithParamInterface<bool> {};

TEST_P(KVAppDebugToolsTest, RunAfterTheLastModuleOnlyInABuildWithDebugTools) {
    const bool debugTools = GetParam();
    // Written before Start into the folder that is already the resource root, so start-up finds
    // this file as its BuildConfig.
    std::ofstream(resources / "BuildConfig.json") << "{\"debugTools\":" << (debugTools ? "true" : "false") << "}";
    // The config is cached once loaded; without this, a config loaded earlier could decide the
    // outcome in place of the file just written.
    KVKit::BuildConfig::ResetCache();
    KVKit::IInstanceManager* given = nullptr;
    factories.DebugTools = [&](KVKit::IInstanceManager& instances) {
        given = &instances;
        journal->push_back("DebugTools");
    };
    Start();
    ASSERT_TRUE(RunToFirstScene());
    EXPECT_EQ(Count("DebugTools"), debugTools ? 1 : 0);
    if (debugTools) {
        // The addresses are compared: the hook must receive KVApp's own instance manager and not
        // another one.
        EXPECT_EQ(given, &KVApp::InstanceManager());
        EXPECT_EQ(journal->back(), "DebugTools");
    }
}

// Bool yields false and true, so the test runs once for a build without the tools and once for a
// build with them.
INSTANTIATE_TEST_SUITE_P(BuildConfig, KVAppDebugToolsTest, testing::Bool());

TEST_F(KVAppTest, AFailedDependencyCheckDoesNotHoldStartUp) {
    // Set before Start so that the check already fails during this start-up; the result may be
    // logged but must not keep the first scene from opening.
    Platform::HostedBackendApp::SetDependencyCheckResult(Platform::DependencyStatus::UnavailableOther);
    Start();
    ASSERT_TRUE(RunToFirstScene());
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "[KVApp] Backend dependencies unavailable"));
}

TEST_F(KVAppTest, ASecondInitializeWhileInitialisedOnlyLogs) {
    Start();
    ASSERT_TRUE(RunToFirstScene());
    // Emptied so that what follows belongs to the second call. Its single 0 shows that the call
    // reports its beginning and then stops at the error, before the next fixed point, 0.05.
    progress.clear();
    KVApp::Initialize(KVKit::KVArguments{});
    EXPECT_EQ(progress, std::vector<float>{0.0f});
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, KVApp::KVAPP_INITIALIZATION_ERROR));
    // Gives a second start-up, had one begun, time to show itself; the load count must stay at 1.
    Frames(10, 0.1);
    EXPECT_EQ(firstSceneLoads, 1);
}

TEST_F(KVAppTest, TheBootstrapComponentStartsTheFrameworkOnceWithTheGameHooks) {
    int hookCalls = 0;
    KVKit::KVInitialization::SetGameHooks([&](KVKit::KVArguments&) { ++hookCalls; }, ShopHook());
    // Start is not called in this test, so the factories are handed over directly; the component
    // in the boot scene does the rest.
    KVApp::SetModuleFactories(factories);
    Engine::SceneManager::LoadSceneAsync("boot", "Boot");
    ASSERT_TRUE(RunToFirstScene());
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(RegisteredNames(), kModuleOrder);
    // A second bootstrap component while the first exists removes itself and starts nothing.
    Engine::SceneManager::LoadSceneAsync("boot", "Boot", Engine::LoadSceneMode::Additive);
    Frames(10, 0.1);
    EXPECT_EQ(hookCalls, 1);
    // Initialize logs this error when called while the app is initialised, so its absence shows
    // that the second component did not even call it.
    EXPECT_FALSE(Logged(KVKit::LogLevel::Error, KVApp::KVAPP_INITIALIZATION_ERROR));
}

}  // namespace

namespace {

TEST_F(KVAppTest, PushNotificationsAreBuiltOverTheGivenAuthenticationAndRegisteredOnlyWhenAsked) {
    Start();
    ASSERT_TRUE(RunToFirstScene());
    EXPECT_EQ(KVApp::PushNotifications, nullptr);  // the framework's start builds none
    EXPECT_EQ(RegisteredNames(), kModuleOrder);

    // Says whether a factory is set and whether it throws; the expectations at the end of the loop
    // are worked out from these two flags.
    struct Case {
        const char* name;
        bool factory;
        bool factoryFails;
    };
    const Case cases[] = {
        {"with its factory: its module", true, false},
        {"without one: a placeholder", false, false},
        {"a failing factory: a placeholder", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case starts with both empty; a pointer left from
        // the first case would spoil the checks of the other two.
        std::shared_ptr<KVKit::IKVAppComponent> givenAuth, built;
        factories.PushNotifications = nullptr;
        if (c.factory)
            factories.PushNotifications =
                [&](const std::shared_ptr<KVKit::IKVAppComponent>& auth) -> std::shared_ptr<KVKit::IKVAppComponent> {
                givenAuth = auth;
                // Comes after the authentication is noted, so the failing case still proves what
                // the factory was given, while built stays empty.
                if (c.factoryFails) throw std::runtime_error("no token provider");
                return built = std::make_shared<FakeModule>("KVPushNotifications", journal);
            };
        KVApp::SetModuleFactories(factories);
        // The list keeps growing from case to case, so the size is taken just before the call and
        // must rise by exactly one, placeholder or not.
        const auto before = manager->Modules().size();
        // A new object that is not KVApp::Auth, so the check on givenAuth proves that the argument
        // itself is passed on.
        auto auth = std::make_shared<FakeModule>("KVAuth", journal);
        KVApp::CreatePushNotifications(auth);
        ASSERT_NE(KVApp::PushNotifications, nullptr);
        ASSERT_EQ(manager->Modules().size(), before + 1);
        EXPECT_EQ(manager->Modules().back(), KVApp::PushNotifications);
        EXPECT_EQ(RegisteredNames().back(), "KVPushNotifications");
        EXPECT_EQ(givenAuth, c.factory ? auth : nullptr);
        // True for the first case alone. In the other two built is null while PushNotifications
        // holds a placeholder, so the pointers differ.
        EXPECT_EQ(KVApp::PushNotifications == built, c.factory && !c.factoryFails);
    }
}

}  // namespace
