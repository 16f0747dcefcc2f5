/*
 * Tests conditions on their own, the provider that loads them from bundle files, and the service
 * that answers triggers from them. Tests on the fixture go through a service, fed either by a
 * FixedProvider holding ready-made conditions or by a ConditionsProvider reading bundles the test
 * has just written. Load drives the frame loop until the load's task ends, so checks on the
 * service come after it. SetUp registers the database before a test builds its service, and
 * calling OpenDatabase again on the same file plays a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/TriggerConditionDao.h"
#include "persistence/sql/IDatabase.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/services/GameServices.h"
#include "startup/testsupport/StartupTestSupport.h"
#include "startup/triggers/ClassicStarsCondition.h"
#include "startup/triggers/ConditionsProvider.h"
#include "startup/triggers/GameTriggersService.h"
#include "startup/triggers/TrackedCondition.h"

namespace {

using Quintara::Persistence::IDatabase;
using Quintara::Persistence::SQLDatabase;
using Quintara::ServiceLocator::GameServices;
using namespace Quintara::GameTriggers;

// A tracked condition with a fixed current progress (no store: nothing is written).
std::shared_ptr<TrackedCondition> Tracked(ConditionType type, int current, int target) {
    auto c = std::make_shared<TrackedCondition>();
    // The id is the same for each condition made here, so a test that looks one up in a service
    // gives it another id first.
    c->Id = "c";
    c->Condition = type;
    c->currentProgress = current;
    c->targetProgress = target;
    return c;
}

TEST(TriggerConditionTest, ComparesCurrentWithTarget) {
    struct Case {
        ConditionType type;
        int current, target;
        bool met;
    };
    // With a target of 0 there is no remainder to take: 0 counts as a multiple of 0 and 3 does
    // not. The last row expects the value 9 to be unmet even though 3 equals 3.
    const std::vector<Case> cases = {
        {ConditionType::Equals, 3, 3, true},          {ConditionType::Equals, 2, 3, false},
        {ConditionType::LessThan, 2, 3, true},        {ConditionType::LessThan, 3, 3, false},
        {ConditionType::LessOrEquals, 3, 3, true},    {ConditionType::LessOrEquals, 4, 3, false},
        {ConditionType::GreaterThan, 4, 3, true},     {ConditionType::GreaterThan, 3, 3, false},
        {ConditionType::GreaterOrEquals, 3, 3, true}, {ConditionType::GreaterOrEquals, 2, 3, false},
        {ConditionType::Different, 3, 3, false},      {ConditionType::Different, 2, 3, true},
        {ConditionType::MultipleOf, 6, 3, true},      {ConditionType::MultipleOf, 7, 3, false},
        {ConditionType::MultipleOf, 0, 0, true},      {ConditionType::MultipleOf, 3, 0, false},
        {static_cast<ConditionType>(9), 3, 3, false},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all rows share one assertion.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + ": " + std::to_string(c.current) + " vs " +
                     std::to_string(c.target));
        EXPECT_EQ(Tracked(c.type, c.current, c.target)->IsConditionMet(), c.met);
    }
}

TEST(TriggerConditionTest, RemoteTargetIsReadAlongTheObjectPath) {
    struct Case {
        const char* json;
        const char* path;
        std::optional<int> value;  // nothing: fails
    };
    // A number and a text holding a whole number both read, so 7 and "12" pass. A missing member,
    // an index into an array, a fraction, trailing letters, 99999999999 (above the int limit of
    // 2147483647) and text that is not JSON must each throw.
    const std::vector<Case> cases = {
        {R"({"Rating":{"Stars":7}})", "Rating/Stars", 7},
        {R"({"Rating":{"Stars":"12"}})", "Rating/Stars", 12},
        {R"({"Stars":-4})", "Stars", -4},
        {R"({"Rating":{}})", "Rating/Stars", std::nullopt},
        {R"({"Rating":[1]})", "Rating/0", std::nullopt},
        {R"({"Stars":1.5})", "Stars", std::nullopt},
        {R"({"Stars":"12x"})", "Stars", std::nullopt},
        {R"({"Stars":99999999999})", "Stars", std::nullopt},
        {"not json", "Stars", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " @ " + c.path);
        if (c.value) {
            EXPECT_EQ(TriggerCondition::GetValueFromJson(c.json, c.path), *c.value);
        } else {
            // An exception that does not derive from std::runtime_error fails the row, so a
            // parser's own error type must not leak out.
            EXPECT_THROW(TriggerCondition::GetValueFromJson(c.json, c.path), std::runtime_error);
        }
    }
}

// Conditions handed over as they are, for the service's own rules.
class FixedProvider : public IConditionsProvider {
public:
    KVKit::Task<std::vector<std::shared_ptr<TriggerCondition>>> LoadConditionsFromBundle(const std::string&) override {
        // Each load gets the same shared objects whatever the bundle name, so a service loading
        // two bundles is handed the same conditions twice.
        return KVKit::Task<std::vector<std::shared_ptr<TriggerCondition>>>::FromResult(conditions);
    }
    void UnloadBundle(const std::string& name) override { unloaded.push_back(name); }
    std::vector<std::shared_ptr<TriggerCondition>> conditions;
    std::vector<std::string> unloaded;
};

// Builds the JSON text of one record. The fields are pasted in as raw JSON members, with a comma
// only when there are some: type T, id a and no fields give {"$type":"T","Id":"a"}. Nothing is
// escaped, so type and id must not hold quotes or backslashes.
std::string Record(const std::string& type, const std::string& id, const std::string& fields) {
    return R"({"$type":")" + type + R"(","Id":")" + id + "\"" + (fields.empty() ? "" : "," + fields) + "}";
}

// The game database in a temporary folder, registered as the game does, and bundle files written
// into a bundle folder there.
class GameTriggersTest : public ::testing::Test, public StartupTest::StartupFixture {
protected:
    void SetUp() override { OpenDatabase(); }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the database is disposed while its
        // folder still exists.
        if (database) database->Dispose();
    }
    // Disposes the current database, if there is one, then opens the same file through a new
    // object and registers that. A test that calls this midway gets its stored progress back from
    // the file.
    void OpenDatabase() {
        if (database) database->Dispose();
        database = std::make_shared<SQLDatabase>("GamePersistence", dir / "GamePersistence.db",
                                                 std::vector{&Quintara::Persistence::TriggerConditionDao::Table()});
        GameServices::RegisterService<IDatabase>(database);
    }
    void WriteBundle(const std::string& name, const std::vector<Engine::BundleWriter::Entry>& entries) {
        std::filesystem::create_directories(dir / "bundles");
        std::string error;
        // A fatal assertion leaves only this helper: the test is marked as failed but goes on
        // without the bundle.
        ASSERT_TRUE(Engine::BundleWriter::Write(dir / "bundles" / name, entries, error)) << error;
    }
    // Gives true only when the load ended without an error within the limit of 3. The message of a
    // faulted task goes into lastError for the caller's assertion to print; a task that is still
    // running gives false and leaves lastError as it was.
    bool Load(GameTriggersService& service, const std::string& bundle) {
        auto task = service.LoadConditionsFromBundle(bundle);
        // A load takes a fixed, small number of frames.
        runtime.RunUntil([&] { return task.IsCompleted(); }, 3);
        if (task.IsFaulted()) {
            try {
                // An exception pointer cannot be read directly; rethrowing it is how the message
                // is reached.
                std::rethrow_exception(task.Exception());
            } catch (const std::exception& e) {
                lastError = e.what();
            }
        }
        return task.IsCompletedSuccessfully();
    }

    // Declared before the database, so it is destroyed after it: the database file lies in this
    // folder.
    Engine::Testing::TempDir dir;
    std::shared_ptr<SQLDatabase> database;
    std::string lastError;
};

TEST_F(GameTriggersTest, TrackedProgressIsCountedStoredAndReadBackAfterARestart) {
    WriteBundle(
        "game-triggers",
        {{"Stars.json", Record("TrackedCondition", "Stars", R"("Condition":"GreaterOrEquals","targetProgress":5)")},
         {"Rated.json", Record("TrackedCondition", "Rated", R"("Condition":0,"targetProgress":1)")},
         {"Rating.json", R"({"$type":"GameTrigger","NecessaryConditions":["Stars"]})"}});
    {
        // This scope is the first run of the game; its service is gone before the database is
        // replaced.
        GameTriggersService service(std::make_shared<ConditionsProvider>(dir / "bundles"));
        ASSERT_TRUE(Load(service, "game-triggers")) << lastError;
        EXPECT_EQ(service.LoadedBundles(), std::vector<std::string>{"game-triggers"});
        EXPECT_EQ(service.GetCondition("Rating"), nullptr);  // a trigger record is not a condition
        const GameTrigger rating{{"Stars"}};
        // Four steps give 4, short of the target 5. The fifth step below reaches 5, where
        // GreaterOrEquals turns true.
        for (int i = 0; i < 4; ++i) service.IncrementConditionCurrentProgress("Stars", 1);
        EXPECT_FALSE(service.IsTriggered(rating));
        service.IncrementConditionCurrentProgress("Stars", 1);
        EXPECT_TRUE(service.IsTriggered(rating));
        // The restart has two values to choose from, this 4 and the 1 in the bundle; the last
        // check tells which one was used.
        service.SetConditionTargetProgress("Rated", 4);
        service.Dispose();
    }
    OpenDatabase();  // the next start of the game
    GameTriggersService service(std::make_shared<ConditionsProvider>(dir / "bundles"));
    ASSERT_TRUE(Load(service, "game-triggers")) << lastError;
    // A count that started afresh would be 0 here, so 5 shows that the stored row was read.
    EXPECT_EQ(service.GetCondition("Stars")->CurrentProgress(), 5);
    EXPECT_TRUE(service.IsTriggered(GameTrigger{{"Stars"}}));
    // The target comes from the content again; only the progress counted by the game is kept.
    EXPECT_EQ(service.GetCondition("Rated")->TargetProgress(), 1);
}

TEST_F(GameTriggersTest, UnknownIdsAreLoggedAndIgnored) {
    auto provider = std::make_shared<FixedProvider>();
    provider->conditions = {Tracked(ConditionType::Equals, 1, 1)};
    provider->conditions[0]->Id = "Met";
    GameTriggersService service(provider);
    ASSERT_TRUE(Load(service, "game-triggers")) << lastError;

    Engine::Testing::LogCapture log;
    EXPECT_NO_THROW(service.SetConditionCurrentProgress("Missing", 1));
    EXPECT_NO_THROW(service.IncrementConditionCurrentProgress("Missing", 1));
    EXPECT_NO_THROW(service.SetConditionTargetProgress("Missing", 1));
    // Each of the three calls above has to log the quoted id once.
    EXPECT_EQ(log.Count("\"Missing\""), 3);
    EXPECT_EQ(service.GetCondition("Missing"), nullptr);

    struct Case {
        std::vector<std::string> ids;
        bool triggered;
        int logged;  // unknown ids reached
    };
    // A trigger without conditions is met. An unknown id counts as unmet and is logged once when
    // it is reached, whether it stands first or after a condition that is met.
    for (const Case& c : std::vector<Case>{
             {{}, true, 0}, {{"Met"}, true, 0}, {{"Met", "Missing"}, false, 1}, {{"Missing", "Met"}, false, 1}}) {
        // Made anew for each case, so the count covers this case's call alone.
        Engine::Testing::LogCapture trace;
        EXPECT_EQ(service.IsTriggered(GameTrigger{c.ids}), c.triggered);
        EXPECT_EQ(trace.Count("\"Missing\""), c.logged);
    }
    // The first unmet condition ends the test; an unknown id after it is never looked at.
    service.SetConditionCurrentProgress("Met", 2);
    // Met now stands at 2 against a target of 1, so Equals already fails on the first id.
    Engine::Testing::LogCapture trace;
    EXPECT_FALSE(service.IsTriggered(GameTrigger{{"Met", "Missing"}}));
    EXPECT_EQ(trace.Count("\"Missing\""), 0);
}

TEST_F(GameTriggersTest, LaterDuplicateWinsAndDisposeReleasesBundlesOnce) {
    auto provider = std::make_shared<FixedProvider>();
    auto first = Tracked(ConditionType::Equals, 0, 1);
    auto second = Tracked(ConditionType::Equals, 0, 2);
    first->Id = second->Id = "Dup";
    provider->conditions = {first, second};
    GameTriggersService service(provider);
    // Both loads return the same two objects, so the second load also meets an id that the service
    // already knows.
    ASSERT_TRUE(Load(service, "a"));
    ASSERT_TRUE(Load(service, "b"));
    EXPECT_EQ(service.GetCondition("Dup"), second);
    // A row starts with an empty Id and Tracked does not fill it, so the text found here must have
    // come from the load.
    EXPECT_EQ(first->dao.Id, "Dup");  // set up although replaced
    EXPECT_EQ(second->dao.Id, "Dup");

    service.Dispose();
    // The second call must not unload anything again: the list below holds each bundle once, in
    // the order of loading.
    service.Dispose();
    EXPECT_EQ(provider->unloaded, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(service.GetCondition("Dup"), nullptr);
}

TEST_F(GameTriggersTest, FailedLoadsKeepWhatWasSetUpAndForgetTheBundle) {
    // Knows a single key and gives nothing for others, as the reader's contract asks for unknown
    // keys.
    RemoteValueReader remote = [](const std::string& key) -> std::optional<std::string> {
        if (key == "PopupRatingRemoteConfig") return R"({"Stars":{"Target":3}})";
        return std::nullopt;
    };
    auto remoteTarget = [](const std::string& id, const std::string& key, const std::string& path) {
        // The local target of 99 would show if the remote one were not taken: Good has to end up
        // at 3.
        auto c = Tracked(ConditionType::GreaterOrEquals, 0, 99);
        c->Id = id;
        c->targetProgressUsesRemoteConfig = true;
        c->targetProgressRemoteConfigId = key;
        c->targetProgressRemoteConfigPath = path;
        return c;
    };
    auto provider = std::make_shared<FixedProvider>();
    // The checks rely on this order. Good stands before the failing entry and stays available,
    // while After stands behind it and is not found once the load has failed.
    provider->conditions = {remoteTarget("Good", "PopupRatingRemoteConfig", "Stars/Target"),
                            remoteTarget("BadPath", "PopupRatingRemoteConfig", "Stars/Missing"),
                            remoteTarget("After", "PopupRatingRemoteConfig", "Stars/Target")};
    GameTriggersService service(provider, remote);
    EXPECT_FALSE(Load(service, "game-triggers"));
    ASSERT_NE(service.GetCondition("Good"), nullptr);
    EXPECT_EQ(service.GetCondition("Good")->TargetProgress(), 3);
    EXPECT_EQ(service.GetCondition("After"), nullptr);
    EXPECT_TRUE(service.LoadedBundles().empty());

    // Bundles that are missing, malformed or named outside the bundle folder fail the load too.
    WriteBundle("broken", {{"Bad.json", Record("TrackedCondition", "Bad", R"("Condition":"Sometimes")")}});
    // A second service, this time over real files, whose list of loaded bundles starts out empty.
    GameTriggersService fromFiles(std::make_shared<ConditionsProvider>(dir / "bundles"));
    Engine::Testing::LogCapture quiet;
    for (const char* name : {"missing", "broken", "../bundles/broken", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Load(fromFiles, name));
    }
    EXPECT_TRUE(fromFiles.LoadedBundles().empty());
}

TEST_F(GameTriggersTest, RemoteTargetsComeFromTheRegisteredRemoteConfiguration) {
    struct FakeRemoteConfig : KVKit::IRemoteConfig {
        std::string GetValue(const std::string& key) override {
            // The target is the text "8" here, which has to be read as the number 8 and take the
            // place of the record's own 5.
            return key == "PopupRatingRemoteConfig" ? R"({"Stars":{"Target":"8"}})" : "";
        }
        std::string GetRemoteValue(const std::string&) override { return ""; }
    };
    // Registered before the service is built. The service is given no reader of its own, so the
    // target has to come from this registered object.
    GameServices::RegisterService<KVKit::IRemoteConfig>(std::make_shared<FakeRemoteConfig>());
    WriteBundle("game-triggers",
                {{"Stars.json", Record("TrackedCondition", "Stars",
                                       R"("Condition":4,"targetProgress":5,"targetProgressUsesRemoteConfig":true,)"
                                       R"("targetProgressRemoteConfigId":"PopupRatingRemoteConfig",)"
                                       R"("targetProgressRemoteConfigPath":"Stars/Target")")}});
    GameTriggersService service(std::make_shared<ConditionsProvider>(dir / "bundles"));
    ASSERT_TRUE(Load(service, "game-triggers")) << lastError;
    EXPECT_EQ(service.GetCondition("Stars")->TargetProgress(), 8);
}

TEST_F(GameTriggersTest, ComputedConditionsReadTheirSourceAndRefuseToBeSet) {
    int stars = 4;
    WriteBundle("game-triggers",
                {{"Stars.json", Record("ClassicStarsCondition", "ClassicStars", R"("Condition":4,"targetProgress":5)")},
                 {"Iap.json", Record("MadeIAPCondition", "Iap", R"("Condition":"Equals","targetProgress":1)")}});
    ConditionsProvider::Sources sources;
    // Reads the local variable by reference, so changing stars below changes the condition's
    // progress without a call to the service. The variable is declared before the service and so
    // outlives it.
    sources.classicStars = [&stars] { return stars; };
    GameTriggersService service(std::make_shared<ConditionsProvider>(dir / "bundles", sources));
    ASSERT_TRUE(Load(service, "game-triggers")) << lastError;
    // 4 stars fall short of the target 5; at 5 the same trigger is met.
    EXPECT_FALSE(service.IsTriggered(GameTrigger{{"ClassicStars"}}));
    stars = 5;
    EXPECT_TRUE(service.IsTriggered(GameTrigger{{"ClassicStars"}}));
    EXPECT_EQ(service.GetCondition("Iap")->CurrentProgress(), 0);  // no shop to ask
    // Setting a computed progress throws std::logic_error, unlike an unknown id, which is only
    // logged.
    EXPECT_THROW(service.IncrementConditionCurrentProgress("ClassicStars", 1), std::logic_error);
    EXPECT_THROW(service.SetConditionCurrentProgress("Iap", 1), std::logic_error);
}

TEST_F(GameTriggersTest, ServiceDroppedDuringALoadIsNotTouchedWhenTheBundleArrives) {
    WriteBundle("game-triggers", {{"Stars.json", Record("TrackedCondition", "Stars", R"("Condition":0)")}});
    auto service = std::make_shared<GameTriggersService>(std::make_shared<ConditionsProvider>(dir / "bundles"));
    auto task = service->LoadConditionsFromBundle("game-triggers");
    service.reset();  // a save restore disposed the game services
    // No frame has been run between the start of the load and the end of the service, so the
    // bundle arrives when its service is already gone. The task still has to complete, without an
    // error.
    runtime.RunUntil([&] { return task.IsCompleted(); }, 3);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(GameTriggersTest, ShippedContentHoldsTheRatingCounter) {
    std::string error;
    std::filesystem::create_directories(dir / "bundles");
    // Packs the real asset folder when the test runs, so a record in the shipped content that
    // cannot be loaded fails here.
    ASSERT_TRUE(Engine::BundleWriter::WriteFolder(std::filesystem::path(QUINTARA_TEST_ASSETS) / "game-triggers",
                                                  dir / "bundles" / "game-triggers", error))
        << error;
    GameTriggersService service(std::make_shared<ConditionsProvider>(dir / "bundles"));
    ASSERT_TRUE(Load(service, "game-triggers")) << lastError;
    auto rating = service.GetCondition("RatingStarCountSinceLastSeen");
    // The type matters to callers: a computed condition would throw on the increment below.
    ASSERT_NE(std::dynamic_pointer_cast<TrackedCondition>(rating), nullptr);
    service.IncrementConditionCurrentProgress("RatingStarCountSinceLastSeen", 1);
    EXPECT_EQ(rating->CurrentProgress(), 1);
}

// A bundle load dropped by the end of the frame loop frees the coroutine that awaited it.
KVKit::Task<void> LoadAndCount(std::shared_ptr<ConditionsProvider> provider, std::shared_ptr<int> alive) {
    // The parameter alive is passed by value, so it lives in the coroutine's frame and is released
    // when that frame is destroyed.
    auto conditions = co_await provider->LoadConditionsFromBundle("game-triggers");
    *alive += static_cast<int>(conditions.size());
}

TEST(ConditionsProviderTest, EndingTheFrameLoopMidLoadFreesTheWaitingCoroutine) {
    Engine::Testing::TempDir dir;
    std::filesystem::create_directories(dir / "bundles");
    std::string error;
    ASSERT_TRUE(Engine::BundleWriter::Write(dir / "bundles" / "game-triggers",
                                            {{"Stars.json", Record("TrackedCondition", "Stars", R"("Condition":0)")}},
                                            error))
        << error;
    // Watches the counter without keeping it alive, which makes it a probe for the coroutine's
    // frame.
    std::weak_ptr<int> watch;
    {
        // The optional lets the test end the frame loop at a chosen point, by reset, while it can
        // still look at the result afterwards.
        std::optional<StartupTest::StartupFixture> fixture(std::in_place);
        auto alive = std::make_shared<int>(0);
        watch = alive;
        // The counter is moved in and the returned task is dropped, so from here on the test
        // itself holds no strong reference.
        LoadAndCount(std::make_shared<ConditionsProvider>(dir / "bundles"), std::move(alive));
        // Still held, because the coroutine is waiting for the load and no frame has been run.
        ASSERT_FALSE(watch.expired());
        fixture.reset();
    }
    // A frame that was leaked would keep the counter alive, and the watch would not have expired.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
