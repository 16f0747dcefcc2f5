#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"
#include "engine/core/Application.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/util/Event.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/savearchive/ISaveArchive.h"
#include "persistence/sql/IDatabase.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/services/ServicesController.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/testsupport/StartupTestSupport.h"
#include "startup/triggers/IGameTriggersService.h"

namespace {

using Quintara::ServiceLocator::GameServices;
using namespace Quintara::Services;

// Stands for a service of a folder above this one: records its disposal in a shared journal.
struct StandInService {
    std::vector<std::string>* journal;
    std::string name;
    bool failOnDispose = false;
    void Dispose() {
        // Noted before the throw, so a service that fails to let go still appears in the journal.
        journal->push_back(name);
        if (failOnDispose) throw std::runtime_error(name + " would not let go");
    }
};

// Only the restore announcement matters here.
class FakeSaveArchive : public Quintara::Persistence::ISaveArchive {
public:
    int SubscribeArchiveStarting(Handler) override { return 0; }
    void UnsubscribeArchiveStarting(int) override {}
    // Backed by a real event, so a test can raise the announcement and count who is still
    // subscribed.
    int SubscribeSaveRestoring(Handler handler) override { return restoring.Subscribe(std::move(handler)); }
    void UnsubscribeSaveRestoring(int token) override { restoring.Unsubscribe(token); }
    int SubscribeSaveRestored(Handler) override { return 0; }
    void UnsubscribeSaveRestored(int) override {}
    std::string GetCurrentSaveId() override { return {}; }
    bool CheckCompatibility(const Quintara::Persistence::SaveFileHeader*) override { return true; }
    void RestoreSave(const Quintara::Persistence::SaveFile&) override {}
    Quintara::Persistence::SaveFile CreateSave() override { return {}; }
    KVKit::Event<> restoring;
};

// A fresh data folder and a packaged folder whose bundles hold the shipped game-triggers content.
class ServicesControllerTest : public ::testing::Test, public StartupTest::StartupFixture {
protected:
    // Both folders must be in place before a test initializes services: the database is created in
    // one and the trigger bundle is read from the other.
    void SetUp() override {
        Quintara::Persistence::PersistentDataFolder::Set(data.Path());
        Engine::ApplicationOptions options;
        options.packagedDataDir = packaged.Path();
        Engine::Application::Configure(options);
        std::filesystem::create_directories(packaged / "bundles");
        std::string error;
        ASSERT_TRUE(Engine::BundleWriter::WriteFolder(std::filesystem::path(QUINTARA_TEST_ASSETS) / "game-triggers",
                                                      packaged / "bundles" / "game-triggers", error))
            << error;
    }
    void TearDown() override { GameServices::Clear(); }

    std::function<DisposableService()> StandIn(const std::string& name, bool failOnDispose = false) {
        return [this, name, failOnDispose] {
            auto service = std::make_shared<StandInService>(StandInService{&journal, name, failOnDispose});
            return DisposableService::Of(name, service);
        };
    }
    ServicesController::ExternalCreators Creators() {
        // Crash reporter, music, currency animation and scene source are left out, so the list has
        // no entries for them and scenes come from the engine's registry.
        ServicesController::ExternalCreators c;
        c.socialLoginProvider = StandIn("ISocialLoginProvider");
        c.cloudSaveClient = StandIn("ICloudSaveClient");
        // The failure sits in the middle, so the services after it prove that disposal goes on.
        c.audioGameService = StandIn("IAudioGameService", /*failOnDispose=*/true);
        c.vipService = StandIn("IVipService");
        c.packVipOffer = StandIn("IPackVipOfferService");
        c.disposeLocalization = [this] { journal.push_back("Localization"); };
        c.unloadAllBundles = [this] { journal.push_back("Bundles"); };
        return c;
    }
    bool Wait(const KVKit::Task<void>& task) {
        // Runs the loop until the task ends or the limit is reached; a false result therefore
        // means failed or unfinished.
        runtime.RunUntil([&] { return task.IsCompleted(); }, 5);
        return task.IsCompletedSuccessfully();
    }

    Engine::Testing::TempDir data;
    Engine::Testing::TempDir packaged;
    std::vector<std::string> journal;
};

std::vector<std::string> Names(const std::vector<DisposableService>& list) {
    std::vector<std::string> names;
    for (const auto& entry : list) names.push_back(entry ? entry.name : "(none)");
    return names;
}

TEST_F(ServicesControllerTest, RegistersInStartUpOrderAndDisposesEverythingOnRestore) {
    auto archive = std::make_shared<FakeSaveArchive>();
    auto controller = ServicesController::InitializeService(Creators(), archive);
    EXPECT_EQ(GameServices::GetService<ServicesController>(), controller);
    // A second controller is returned but does not replace the registered one.
    auto other = ServicesController::InitializeService({}, archive);
    EXPECT_NE(other, controller);
    EXPECT_EQ(GameServices::GetService<ServicesController>(), controller);
    // Its destructor ends the second subscription; otherwise the restore below would dispose this
    // controller too.
    other.reset();

    controller->SynchronousServicesInitialization();
    controller->InitializePackVipOffer();
    auto later = controller->AsynchronousServicesInitialization();
    ASSERT_TRUE(Wait(later));

    // Eleven entries come from the synchronous step, one from the pack offer and one from the
    // asynchronous step. The trigger service is there twice because the last step returns the
    // registered instance again; the remote configuration is not listed.
    const std::vector<std::string> order = {
        "IDatabase",        "ISceneLoader",         "IGameTriggersService", "ISignalDispatcher", "ISocialLoginProvider",
        "ICloudSaveClient", "ITouchLocker",         "ILoadingIndicator",    "IAudioGameService", "IBackKeyLocker",
        "IVipService",      "IPackVipOfferService", "IGameTriggersService"};
    EXPECT_EQ(Names(controller->DisposableServices()), order);
    EXPECT_TRUE(std::filesystem::exists(data / "GamePersistence.db"));
    auto loader = GameServices::GetService<Quintara::SceneManagement::ISceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->CurrentSingleScene(), "GameInitialization");
    auto triggers = GameServices::GetService<Quintara::GameTriggers::IGameTriggersService>();
    ASSERT_NE(triggers, nullptr);
    // Kept open through the restore, so it also catches the disposal failure counted further down.
    Engine::Testing::LogCapture log;
    triggers->IncrementConditionCurrentProgress("RatingStarCountSinceLastSeen", 1);
    EXPECT_EQ(log.Count("RatingStarCountSinceLastSeen"), 0);  // the shipped condition is loaded

    // Dispose runs inside the announcement and empties the locator; the local pointer keeps the
    // controller alive throughout.
    archive->restoring.Invoke();
    // The audio stand-in fails to let go; the others after it are still disposed, and the
    // locator is emptied all the same.
    EXPECT_EQ(journal, (std::vector<std::string>{"ISocialLoginProvider", "ICloudSaveClient", "IAudioGameService",
                                                 "IVipService", "IPackVipOfferService", "Localization", "Bundles"}));
    EXPECT_EQ(log.Count("Disposing IAudioGameService failed"), 1);
    EXPECT_EQ(GameServices::GetService<ServicesController>(), nullptr);
    EXPECT_EQ(GameServices::GetService<Quintara::Persistence::IDatabase>(), nullptr);
    EXPECT_EQ(GameServices::GetService<Quintara::SceneManagement::ITouchLocker>(), nullptr);
    // Dispose gave up the controller's subscription and the destructor gave up the other's.
    EXPECT_EQ(archive->restoring.Count(), 0);

    // The next start-up builds a new set.
    auto next = ServicesController::InitializeService(Creators(), archive);
    next->SynchronousServicesInitialization();
    EXPECT_EQ(GameServices::GetService<ServicesController>(), next);
    // The test still holds the old loader, so its address cannot be reused and the comparison
    // means two distinct objects.
    EXPECT_NE(GameServices::GetService<Quintara::SceneManagement::ISceneLoader>(), loader);
    next->Dispose();
}

TEST_F(ServicesControllerTest, GenericCreatorKeepsARegisteredServiceAndSwallowsAFailingConstructor) {
    struct IThing {
        virtual ~IThing() = default;
        virtual void Dispose() = 0;
    };
    struct Thing : IThing {
        void Dispose() override {}
    };
    struct BrokenThing : IThing {
        BrokenThing() { throw std::runtime_error("cannot start"); }
        void Dispose() override {}
    };
    // Passing a fake keeps the constructor from falling back to the framework's save archive.
    ServicesController controller({}, std::make_shared<FakeSaveArchive>());
    // The throw is swallowed, but the empty entry it yields is still appended.
    controller.InitializeService<IThing, BrokenThing>();
    EXPECT_EQ(GameServices::GetService<IThing>(), nullptr);
    controller.InitializeService<IThing, Thing>();
    auto first = GameServices::GetService<IThing>();
    ASSERT_NE(first, nullptr);
    controller.InitializeService<IThing, Thing>();
    EXPECT_EQ(GameServices::GetService<IThing>(), first);
    // Three calls, three entries: index 0 is empty, 1 and 2 share one Thing.
    ASSERT_EQ(controller.DisposableServices().size(), 3u);
    EXPECT_FALSE(controller.DisposableServices()[0]);
    EXPECT_EQ(controller.DisposableServices()[1].service, controller.DisposableServices()[2].service);
    // Skips the empty entry. The controller lives on the stack without a shared owner, so the
    // self-reference taken in Dispose is null.
    controller.Dispose();
}

TEST_F(ServicesControllerTest, MissingTriggerContentFailsOnlyTheAsynchronousStep) {
    // Takes away what SetUp wrote, so the conditions cannot be loaded.
    std::filesystem::remove(packaged / "bundles" / "game-triggers");
    ServicesController controller({}, std::make_shared<FakeSaveArchive>());
    // Gets by without the bundle, because this step registers the trigger service but loads none
    // of its conditions.
    controller.SynchronousServicesInitialization();
    Engine::Testing::LogCapture quiet;
    auto later = controller.AsynchronousServicesInitialization();
    EXPECT_FALSE(Wait(later));
    // Tells a failed task from one that was merely unfinished when Wait gave up.
    EXPECT_TRUE(later.IsFaulted());
    // The service registered by the synchronous step stays, since the failure came while loading
    // into it.
    EXPECT_NE(GameServices::GetService<Quintara::GameTriggers::IGameTriggersService>(), nullptr);
    controller.Dispose();
}

}  // namespace
