/*
 * Runs whole start-ups against a temporary data folder and a manually driven clock, and checks the
 * order of steps, the progress values, the handling of failures and the first-play decision. Most
 * tests build a ScriptedInitialization, which records the steps it enters and can fail at a named
 * one, then pass it to RunToEnd and read lastRun, the log and the registered services. The service
 * registry and the installed hooks are static, so a test that makes several start-ups clears the
 * registry between them. The last two tests check the save file's creation and the download-size
 * text on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analytics/senders/ISwrveClient.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/async/ConditionalAwaiter.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/IDatabase.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/boot/GameInitialization.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/DlcRequestSizeService.h"
#include "startup/services/GameSaveInformation.h"
#include "startup/services/GameServices.h"
#include "startup/services/IDlcRequestService.h"
#include "startup/services/ServicesController.h"
#include "startup/testsupport/ScriptedInitialization.h"
#include "startup/testsupport/StartupTestSupport.h"

namespace {

using KVKit::Task;
using Quintara::Initialization::GameInitialization;
using Quintara::Persistence::CompletedOnboarding;
using Quintara::Persistence::CompletedOnboardingDao;
using Quintara::Persistence::IDatabase;
using Quintara::ServiceLocator::GameServices;
using StartupTest::ScriptedInitialization;

// The test framework makes a new fixture for each test, so each one begins with an empty data
// folder and therefore without a first-play row. The folder is declared first and so removed last,
// after the runtime and log capture are gone.
class GameInitializationTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Configure({.dataDir = data.Path(), .builtContentDir = QUINTARA_BUILT_CONTENT_DIR});
    }
    // The registry is static; without this, the services of one test, its database among them,
    // would still be registered in the next.
    void TearDown() override { GameServices::Clear(); }

    // Runs the whole sequence on the manual clock.
    void RunToEnd(GameInitialization& sequence) {
        // Runs the sequence until its task has ended either way, and leaves the result in lastRun.
        // On a timeout ASSERT_TRUE leaves just this helper, not the calling test, and lastRun
        // keeps its earlier value.
        auto run = sequence.Run();
        // Bundle files are read on a worker thread, so the frames also give it wall-clock time.
        ASSERT_TRUE(Engine::Testing::RunUntilAnswered(
            runtime, [&] { return run.IsCompleted(); }, 2000));
        // A faulted run is accepted here because some tests provoke one; the caller checks lastRun
        // for the ending it expects.
        EXPECT_TRUE(run.IsCompletedSuccessfully() || run.IsFaulted());
        lastRun = run;
    }

    Engine::Testing::TempDir data;
    Engine::Runtime runtime;
    Engine::Testing::LogCapture log;
    Task<void> lastRun = Task<void>::FromResult();
};

// Construction alone must register the services, since the screen may need the scene loader even
// if Run fails. After that, each step's entry is compared with the progress visible at that
// moment.
TEST_F(GameInitializationTest, ConstructionRegistersTheSynchronousServicesAndTheStepsPublishTheirProgress) {
    ScriptedInitialization sequence;
    EXPECT_NE(GameServices::GetService<Quintara::Services::ServicesController>(), nullptr);
    EXPECT_NE(GameServices::GetService<IDatabase>(), nullptr);
    EXPECT_NE(GameServices::GetService<Quintara::SceneManagement::ISceneLoader>(), nullptr);
    // Before Run the migration's share still counts: a third.
    EXPECT_NEAR(sequence.GetProgress(), 1.0f / 3.0f, 1e-5);

    RunToEnd(sequence);
    EXPECT_TRUE(lastRun.IsCompletedSuccessfully());
    EXPECT_TRUE(sequence.InitializationComplete());
    const std::vector<std::string> order = {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "sync", "external"};
    EXPECT_EQ(sequence.steps, order);
    // The cloud sync and the external services have no progress of their own, so both still see
    // the 0.8 of the last numbered step; the step to 1 comes after them.
    const std::vector<float> loading = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f, 0.8f};
    // Step 0.2 decides that nothing is to be migrated: from then on (p + 1) / 2.
    const std::vector<float> progress = {1.1f / 3, 1.2f / 3, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.9f, 0.9f};
    // The loop indexes both recorded lists by position, so a wrong length has to stop the test
    // first.
    ASSERT_EQ(sequence.loading.size(), loading.size());
    for (size_t i = 0; i < loading.size(); ++i) {
        EXPECT_NEAR(sequence.loading[i], loading[i], 1e-5) << sequence.steps[i];
        EXPECT_NEAR(sequence.progress[i], progress[i], 1e-5) << sequence.steps[i];
    }
    EXPECT_FLOAT_EQ(sequence.LoadingProgress(), 1.0f);
    EXPECT_FLOAT_EQ(sequence.GetProgress(), 1.0f);
    // Step 0.3 leaves the download-size reporter registered.
    EXPECT_NE(std::dynamic_pointer_cast<Quintara::Initialization::DlcRequestSizeService>(
                  GameServices::GetService<Quintara::Initialization::IDlcRequestService>()),
              nullptr);
}

// Every start-up starts the marketing SDK once, when it is made; an SDK that throws does not stop
// it.
TEST_F(GameInitializationTest, EachStartUpStartsTheMarketingSdkAndDropsItsFailure) {
    int starts = 0;
    GameInitialization::SetMarketingSdkStart([&] { ++starts; });
    { ScriptedInitialization first; }
    EXPECT_EQ(starts, 1);
    GameServices::Clear();
    GameInitialization::SetMarketingSdkStart([&] {
        ++starts;
        throw std::runtime_error("no marketing");
    });
    // The throwing start must not escape the constructor; the controller registered and the run
    // completed below prove that building went on to its end.
    ScriptedInitialization second;
    EXPECT_EQ(starts, 2);
    EXPECT_NE(GameServices::GetService<Quintara::Services::ServicesController>(), nullptr);
    RunToEnd(second);
    EXPECT_TRUE(lastRun.IsCompletedSuccessfully());
    // The hook is static and refers to the local counter, so it has to be removed before the test
    // returns.
    GameInitialization::SetMarketingSdkStart(nullptr);
}

// The engagement client, when one is registered, has its event listeners started by the last
// step; without one the step just ends.
TEST_F(GameInitializationTest, TheExternalServicesStepStartsTheEngagementClientsListeners) {
    // Counts how often the listeners are started. The null listeners are enough here because the
    // test looks at nothing but that count.
    class CountingSwrve : public Quintara::Analytics::ISwrveClient {
    public:
        Quintara::Analytics::SwrveCustomButtonListener* CustomButtonListener() override { return nullptr; }
        Quintara::Analytics::SwrveInAppMessageListener* InAppMessageListener() override { return nullptr; }
        bool IsInitialized() override { return true; }
        void StartEventsListeners() override { ++started; }
        int started = 0;
    };
    {
        ScriptedInitialization withoutClient;
        RunToEnd(withoutClient);
        EXPECT_TRUE(lastRun.IsCompletedSuccessfully());
    }
    GameServices::Clear();
    ScriptedInitialization sequence;
    auto swrve = std::make_shared<CountingSwrve>();
    // Registered after construction and before Run, so the step has to look the client up when it
    // runs, not when the start-up is built.
    GameServices::RegisterService<Quintara::Analytics::ISwrveClient>(swrve);
    RunToEnd(sequence);
    EXPECT_TRUE(lastRun.IsCompletedSuccessfully());
    EXPECT_EQ(swrve->started, 1);
}

// The creators and the text loader handed in by the game's wiring are the ones a start-up uses;
// a loader that fails is logged and the start-up goes on.
TEST_F(GameInitializationTest, InstalledServiceCreatorsAndLocalizationLoaderAreUsed) {
    // Both cases expect the loader to be called once and RunLocalization to succeed; they differ
    // just in whether the failure text is logged.
    struct Case {
        const char* name;
        bool loaderThrows;
    };
    for (const Case& c : {Case{"loader succeeds", false}, Case{"loader throws", true}}) {
        SCOPED_TRACE(c.name);
        GameServices::Clear();
        // The log is shared by both cases, so it is emptied to make the count below belong to the
        // current one.
        log.Clear();
        int loads = 0;
        Quintara::Services::ServicesController::ExternalCreators creators;
        creators.audioGameService = [] {
            // A dummy object with an empty dispose function: the test recognises the service by
            // its name and never uses it.
            return Quintara::Services::DisposableService{"IAudioGameService", std::make_shared<int>(1), [] {}};
        };
        GameInitialization::SetServiceCreators(creators);
        GameInitialization::SetLocalizationLoader([&loads, &c] {
            ++loads;
            if (c.loaderThrows) throw std::runtime_error("no texts");
        });
        {
            ScriptedInitialization sequence;
            auto controller = GameServices::GetService<Quintara::Services::ServicesController>();
            ASSERT_NE(controller, nullptr);
            bool audioListed = false;
            for (const auto& service : controller->DisposableServices())
                audioListed = audioListed || service.name == "IAudioGameService";
            EXPECT_TRUE(audioListed);
            // No frames are run in between, so the task must already be complete when it is
            // returned.
            EXPECT_TRUE(sequence.RunLocalization().IsCompletedSuccessfully());
        }
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(log.Count("Loading the localization failed: no texts"), c.loaderThrows ? 1 : 0);
        // Both hooks are static, and the loader refers to locals of this loop, so they are removed
        // before those go out of scope.
        GameInitialization::SetServiceCreators({});
        GameInitialization::SetLocalizationLoader(nullptr);
    }
}

// A failure up to step 0.8 costs nothing but that step, so all ten entries are recorded and the
// progress ends at 1. A failing sync stops the run before "external" begins, and a failing
// "external" has all ten because a step is recorded on entry; in both, the progress stays at 0.8.
TEST_F(GameInitializationTest, EarlyStepFailuresAreDroppedAndLaterOnesEndTheSequence) {
    struct Case {
        std::string failAt;
        bool completes;
        std::vector<std::string> steps;  // the steps that began
        float lastProgress;
    };
    const std::vector<std::string> all = {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "sync", "external"};
    const std::vector<Case> cases = {
        {"0.1", true, all, 1.0f},
        {"0.2", true, all, 1.0f},
        {"0.3", true, all, 1.0f},
        {"0.5", true, all, 1.0f},
        {"0.7", true, all, 1.0f},
        {"0.8", true, all, 1.0f},
        {"sync", false, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "sync"}, 0.8f},
        {"external", false, all, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("failing step " + c.failAt);
        // Each case needs its own services; the data folder stays, so the later cases are
        // start-ups of a returning player.
        GameServices::Clear();
        ScriptedInitialization sequence(c.failAt);
        RunToEnd(sequence);
        EXPECT_EQ(sequence.steps, c.steps);
        EXPECT_EQ(sequence.InitializationComplete(), c.completes);
        EXPECT_EQ(lastRun.IsFaulted(), !c.completes);
        EXPECT_FLOAT_EQ(sequence.LoadingProgress(), c.lastProgress);
    }
}

// Three start-ups share one data folder: the first creates the row, the second finds it, and the
// third runs on a deleted database with step 0.7 failing.
TEST_F(GameInitializationTest, OnlyTheStartUpThatCreatesTheFirstPlayRowIsAFirstTime) {
    {
        ScriptedInitialization first;
        auto database = GameServices::GetService<IDatabase>();
        // Checked before Run, so the row found afterwards must come from this start-up and not
        // from construction.
        ASSERT_FALSE(CompletedOnboardingDao::IsOnboardingCompleted(*database, CompletedOnboarding::FirstPlay));
        RunToEnd(first);
        EXPECT_TRUE(first.IsFirstTime());
        EXPECT_TRUE(CompletedOnboardingDao::IsOnboardingCompleted(*database, CompletedOnboarding::FirstPlay));
    }
    GameServices::Clear();  // the database of that run is closed; the next start-up opens the file again
    ScriptedInitialization second;
    RunToEnd(second);
    EXPECT_TRUE(second.InitializationComplete());
    EXPECT_FALSE(second.IsFirstTime());
    EXPECT_EQ(log.Count("Returning player"), 1);

    // A failed first-play setup is not a first time, and the rest still runs.
    GameServices::Clear();
    // Deleting the file removes the row as well. The third start-up would therefore be a first
    // play, and a false IsFirstTime can be traced to the failing step.
    std::filesystem::remove(data.Path() / "GamePersistence.db");
    ScriptedInitialization failed("0.7");
    RunToEnd(failed);
    EXPECT_FALSE(failed.IsFirstTime());
    EXPECT_TRUE(failed.InitializationComplete());
}

// The economy's starting coins run in step 0.7 for every start-up with a game database, first
// or not (they decide themselves whether a balance exists); their failure is the step's.
TEST_F(GameInitializationTest, TheStartingSoftCurrencyRunsInTheFirstTimeSettingsOfEveryStartUp) {
    int calls = 0;
    GameInitialization::SetStartingSoftCurrency([&] { ++calls; });
    // The data folder is kept between the rounds: the first finds no row and is a first time, the
    // second finds the row the first one wrote. The hook must be called in both, which gives 2.
    for (bool firstTime : {true, false}) {
        GameServices::Clear();
        ScriptedInitialization sequence;
        RunToEnd(sequence);
        EXPECT_EQ(sequence.IsFirstTime(), firstTime);
    }
    EXPECT_EQ(calls, 2);

    // The thrown text has to show up in the step's own log line, which proves the failure was
    // caught as that of step 0.7 and not lost earlier.
    GameInitialization::SetStartingSoftCurrency([] { throw std::runtime_error("no credit store"); });
    GameServices::Clear();
    ScriptedInitialization failing;
    RunToEnd(failing);
    EXPECT_TRUE(failing.InitializationComplete());
    EXPECT_GE(log.Count("Step 0.7 failed and was skipped: no credit store"), 1);
}

TEST_F(GameInitializationTest, WithoutAGameDatabaseTheFirstPlaySetupFailsQuietlyIntoAReturningPlayer) {
    ScriptedInitialization sequence;
    // Replaces the database that construction registered, so step 0.7 finds none while the
    // start-up has otherwise been built normally.
    GameServices::RegisterService<IDatabase>(nullptr);
    RunToEnd(sequence);
    EXPECT_TRUE(sequence.InitializationComplete());
    EXPECT_FALSE(sequence.IsFirstTime());
    EXPECT_GE(log.Count("Step 0.7 failed and was skipped: No game database registered"), 1);
}

// A game database that reads but whose writes fail, as a full disk or a lock held past the busy
// timeout makes them fail.
class WriteFailingDatabase : public Quintara::Persistence::SQLDatabase {
public:
    using SQLDatabase::SQLDatabase;
    // Reports failure through the result instead of throwing, so a caller has to check it; a step
    // that ignored it would take the row as written.
    bool InsertRow(const Quintara::Persistence::TableInfo&, const void*) override { return false; }
};

TEST_F(GameInitializationTest, AFirstPlayRowThatCannotBeWrittenIsLoggedAsFailedAndIsNoFirstTime) {
    ScriptedInitialization sequence;
    // Swapped in after construction and kept in a file of its own. Reads work and find no row, so
    // step 0.7 tries to insert one and gets false.
    GameServices::RegisterService<IDatabase>(std::make_shared<WriteFailingDatabase>(
        "GamePersistence", data / "WriteFailing.db", Quintara::Persistence::GameTables::All()));
    RunToEnd(sequence);
    EXPECT_TRUE(sequence.InitializationComplete());
    EXPECT_FALSE(sequence.IsFirstTime());
    // The success text must be missing, since nothing was recorded; the error below must appear
    // once.
    EXPECT_EQ(log.Count("it is now recorded"), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error,
                        "[GameInitialization] First play: no onboarding row was found, and recording it failed"),
              1);
}

// Constructing the object is what creates the file. The first object meets an empty folder, the
// second an existing file it must leave alone.
TEST_F(GameInitializationTest, TheSaveManagerCreatesTheEmptyDatabaseFileOnlyWhenMissing) {
    const auto path = data.Path() / "GamePersistence.db";
    ASSERT_FALSE(std::filesystem::exists(path));
    Quintara::Initialization::GameSaveInformation created;
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(*created.GetFilesPathsToSave(), std::vector<std::string>{path.string()});

    // The temporary stream closes at the end of this statement, so the four bytes of "kept" are on
    // disk before the second object is made; a size of 0 afterwards would mean it was truncated.
    std::ofstream(path, std::ios::binary) << "kept";
    Quintara::Initialization::GameSaveInformation again;
    EXPECT_EQ(std::filesystem::file_size(path), 4u) << "an existing database is never truncated";
}

// Sizes are summed in bytes, divided by 1048576 and shown with at most two decimals, without
// trailing zeros: 1048576 + 524288 gives "1.5MB" and 1234567 gives 1.177, shown as "1.18MB". 5000
// bytes are 0.005 before rounding and come out as "0MB", the same as no metadata.
TEST(DlcRequestSizeServiceTest, ShowsTheBytesReceivedBeforeTheFirstBundleAsMegabytes) {
    using Quintara::Initialization::DLCMetadata;
    using Quintara::Initialization::DlcRequestSizeService;
    struct Case {
        std::vector<float> sizes;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{}, "0MB"},        {{1048576.0f}, "1MB"}, {{1048576.0f, 524288.0f}, "1.5MB"}, {{1234567.0f}, "1.18MB"},
        {{5000.0f}, "0MB"},
    };
    for (const auto& c : cases) {
        DlcRequestSizeService service;
        for (float size : c.sizes) service.MetadataFetched(DLCMetadata{size});
        // The first finished bundle fixes the total, and a null bundle is enough for that; with an
        // empty size list this happens before any metadata has come.
        service.DLCFetched(nullptr);
        EXPECT_TRUE(service.HasSizeAlreadyBeenShown());
        // Metadata after the first bundle is not added.
        service.MetadataFetched(DLCMetadata{1048576.0f * 8});
        service.DLCFetched(nullptr);
        EXPECT_EQ(service.MetadataTotalRawSizeToMegabytes(), c.shown);
        EXPECT_EQ(service.SizeDescription(), "Downloading DLCs " + c.shown);
    }
}

}  // namespace
