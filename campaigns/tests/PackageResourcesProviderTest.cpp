/*
 * Checks the package model against stored progress rows, test bundles and a recording scene
 * loader. The usual path is to write rows or bundles first, then build the model through the
 * fixture, since building it already reads and reconciles the rows, and then to compare its
 * answers with the database. Tests that need level configs must also await a load. The database,
 * bundle provider and scene loader come from the shared campaign fixture, and the cases cover
 * buying, completion, loading, disposal, level order, scene opening and daily dates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "economy/KVShop.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "economy/vip/IPackVipOfferService.h"
#include "engine/assets/TextAsset.h"
#include "engine/testsupport/LogCapture.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/services/GameServices.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;

class PackageTest : public CampaignFixture {
protected:
    // Builds a model on the fixture's one campaign stub. Rows and credits that should influence it
    // must be in place before the call, because the bought flag and the reconciliation are checked
    // on the freshly made model.
    std::shared_ptr<PackageResourcesProvider> Make(std::shared_ptr<Quintara::Content::PackageConfig> config,
                                                   CampaignType type = CampaignType::Classic) {
        // Set before construction, because the reconciliation made there depends on the campaign
        // type. The stub is shared, so a later call without a type puts it back to Classic for the
        // whole test.
        campaign->type = type;
        return std::make_shared<PackageResourcesProvider>(std::move(config), campaign);
    }
    // Gives the ids in the order the model holds them, repeats included, so one comparison covers
    // order, duplicates and left-out levels.
    std::vector<std::string> LevelIdsOf(const PackageResourcesProvider& package) {
        std::vector<std::string> ids;
        for (const auto& level : package.LevelConfigs()) ids.push_back(level->Id);
        return ids;
    }

    // GoogleTest builds a new fixture object for every test, so a type set in one test does not
    // reach the next.
    std::shared_ptr<CampaignProgressionStub> campaign = std::make_shared<CampaignProgressionStub>();
};

// A pack-VIP offer that only answers which bundles' credits are held, and whether it runs.
class BundleCredits : public Quintara::Economy::Vip::IPackVipOfferService {
public:
    // Starts false, so a test can check held credits without a running offer first and then switch
    // it on through the same registered object.
    bool active = false;
    std::vector<std::string> held;
    bool IsActive() override { return active; }
    bool HasOffer() const override { return false; }
    std::shared_ptr<const Quintara::Economy::Vip::PackVipOffer> CurrentPackVipOffer() const override { return nullptr; }
    // Returns a reference, so the empty optional has to be a member; a local one would be gone
    // when the caller reads it.
    const std::optional<Quintara::Persistence::PackVipBundleOfferDao>& CurrentPackVipBundleOfferDao() const override {
        return none_;
    }
    bool CheckTrigger(const std::string&, std::function<void()>, bool) override { return false; }
    bool IsPackageInOffer(const std::string&) const override { return false; }
    void BuyMainPack(MainPackCallback) override {}
    void BuyPackBundle(BundleCallback) override {}
    // Looks at the list alone and ignores the active flag. That way a package turning up as bought
    // while the offer is off would show that the model did not ask whether it runs.
    bool IsPackBundleInCredits(const std::string& id) override {
        return std::find(held.begin(), held.end(), id) != held.end();
    }
    void Update() override {}
    std::int64_t Now() override { return 0; }
    Engine::Subscription OnOfferChange(OfferChangeHandler) override { return {}; }
    Engine::Subscription OnOfferMainPackBuy(std::function<void(const std::string&)>) override { return {}; }
    Engine::Subscription OnOfferPackBundleBuy(
        std::function<void(std::shared_ptr<const Quintara::Economy::Vip::PackVipBundle>)>) override {
        return {};
    }

private:
    std::optional<Quintara::Persistence::PackVipBundleOfferDao> none_;
};

// A package whose bundle credit is held counts as bought, in memory, only while the offer runs
// for the player; the stored row is left as it is.
TEST_F(PackageTest, ABundleCreditMakesItsPackageBoughtOnlyWhileThePackVipOfferRuns) {
    auto offer = std::make_shared<BundleCredits>();
    offer->held = {"Pack"};
    // The model is given no offer of its own; it finds this one through the service locator, so
    // registration has to come before the first Make.
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Economy::Vip::IPackVipOfferService>(offer);
    EXPECT_FALSE(Make(Package("Pack", {"levelId_1"}))->PackProgressDao().Bought) << "every player is VIP";
    offer->active = true;
    // A new model is made after the switch, so this says nothing about a model built while the
    // offer was off.
    EXPECT_TRUE(Make(Package("Pack", {"levelId_1"}))->PackProgressDao().Bought);
    EXPECT_FALSE(Make(Package("Other", {"levelId_2"}))->PackProgressDao().Bought);
    // No test code stored this row; making the model did. It must exist before its flag can show
    // that the purchase stayed in memory.
    ASSERT_TRUE(PackRow("Pack"));
    EXPECT_FALSE(PackRow("Pack")->Bought);
}

// A package whose own credit is above zero counts as bought, in memory: the stored row stays as
// it is; a credit at zero, a package without a credit and no credit store leave it unbought.
TEST_F(PackageTest, APackageCreditAboveZeroMakesItsPackageBoughtInMemory) {
    using Quintara::Economy::CreditsNames;
    // Has to run before the credits are installed, as it covers the answer without any store.
    EXPECT_FALSE(Make(Package("Movies", {"levelId_1"}))->PackProgressDao().Bought) << "no credit store";
    Quintara::Economy::Testing::SoftCurrencyTestCredit credits;
    credits.Install();
    EXPECT_FALSE(Make(Package("Movies", {"levelId_1"}))->PackProgressDao().Bought) << "the credit at 0";
    credits.store->SetCredits(CreditsNames::PackageMovies, 1, "Test");
    EXPECT_TRUE(Make(Package("Movies", {"levelId_1"}))->PackProgressDao().Bought);
    EXPECT_FALSE(Make(Package("Pack", {"levelId_2"}))->PackProgressDao().Bought) << "a package without a credit";
    Quintara::Economy::KVShop::ResetForTesting();
    ASSERT_TRUE(PackRow("Movies"));
    EXPECT_FALSE(PackRow("Movies")->Bought) << "nothing written";
}

// The progress row against the levels' rows when the package model is made.
TEST_F(PackageTest, TheProgressRowIsReconciledWithTheLevelsWhenTheModelIsMade) {
    // One starting state of the two tables and the state expected once the model exists. The name
    // is only used in failure output.
    struct Case {
        const char* name;
        std::vector<std::string> levelIds;
        std::optional<bool> storedRow;  // the row's Completed, or no row
        std::vector<std::string> completedLevels;
        CampaignType type;
        bool rowCompleted;                    // the row afterwards
        std::vector<std::string> levelsDone;  // the completed level rows afterwards
    };
    // The first two cases differ only in campaign type. With a completed row and one of two levels
    // done, Classic completes levelId_2 to match the row, while Daily reopens the row and leaves
    // the levels alone.
    const std::vector<Case> cases = {
        {"completed row, unfinished levels: the levels follow",
         {"levelId_1", "levelId_2"},
         true,
         {"levelId_1"},
         CampaignType::Classic,
         true,
         {"levelId_1", "levelId_2"}},
        {"the same in the daily campaign: the row follows",
         {"levelId_1", "levelId_2"},
         true,
         {"levelId_1"},
         CampaignType::Daily,
         false,
         {"levelId_1"}},
        {"open row, every level done: the row follows",
         {"levelId_1", "levelId_2"},
         false,
         {"levelId_1", "levelId_2"},
         CampaignType::Classic,
         true,
         {"levelId_1", "levelId_2"}},
        {"no row: one is made", {"levelId_1"}, std::nullopt, {}, CampaignType::Classic, false, {}},
        {"no row, every level done",
         {"levelId_1"},
         std::nullopt,
         {"levelId_1"},
         CampaignType::Classic,
         true,
         {"levelId_1"}},
        {"completed row without levels: never complete", {}, true, {}, CampaignType::Classic, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied because cases reuse ids. Otherwise levelId_2, completed by the
        // first case, would still be done in the second, and the daily row would rightly stay
        // completed instead of reopening.
        database->ClearTable<Quintara::Persistence::PackProgressDao>();
        database->ClearTable<Quintara::Persistence::LevelProgressDao>();
        // Without a stored value no row is written at all, which is a different start from a row
        // that is not completed.
        if (c.storedRow) StorePackRow("Pack", *c.storedRow);
        for (const auto& id : c.completedLevels) CompleteLevel(id);

        // This construction is the step under test; nothing else is called on the model before the
        // rows are compared.
        auto package = Make(Package("Pack", c.levelIds), c.type);

        auto row = PackRow("Pack");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Completed, c.rowCompleted);
        // The copy held in memory must agree with the stored row, so a reconciliation that updated
        // only one of them fails here.
        EXPECT_EQ(package->PackProgressDao().Completed, c.rowCompleted);
        EXPECT_FALSE(row->IsNew);
        EXPECT_FALSE(row->Bought);
        // Checks the listed levels both ways: those expected done are done, and the others were
        // not completed by the reconciliation.
        for (const auto& id : c.levelIds) {
            const bool expected = std::find(c.levelsDone.begin(), c.levelsDone.end(), id) != c.levelsDone.end();
            EXPECT_EQ(LevelCompleted(id), expected) << id;
        }
    }
}

// The count runs over list entries, not over distinct ids or stored rows. With levelId_1 done and
// listed twice, that makes 2 of 3.
TEST_F(PackageTest, ProgressionCountsTheListedLevelsAndALevelListedTwiceCountsTwice) {
    CompleteLevel("levelId_1");
    CompleteLevel("levelId_9");  // not of this package
    // Stores a row that is not completed, so the mere existence of a row must not count.
    CompleteLevel("levelId_2", false);
    auto package = Make(Package("Pack", {"levelId_1", "levelId_2", "levelId_1"}));
    EXPECT_EQ(package->GetPackageProgression().CurrentCompletedLevels, 2);
    EXPECT_EQ(package->GetPackageProgression().TotalLevelCount, 3);
    EXPECT_FALSE(package->IsCompleted());
    // The same model sees the new row: now 3 of 3 entries are done and the fraction is 1.
    CompleteLevel("levelId_2");
    EXPECT_TRUE(package->IsCompleted());
    EXPECT_FLOAT_EQ(package->GetPackageProgression().Progression(), 1.0f);

    // With no levels, 0 of 0 is not complete and the fraction is 0, so a total of zero must not be
    // divided by.
    auto empty = Make(Package("Empty", {}));
    EXPECT_FALSE(empty->IsCompleted());
    EXPECT_FLOAT_EQ(empty->GetPackageProgression().Progression(), 0.0f);
}

// The count is read again from the rows after anything is written to the database (a row, a
// statement, a rewrite of the file), when another database is in use and when the package lists
// other levels; between writes the same count is given however often it is asked.
TEST_F(PackageTest, ProgressionFollowsEveryWriteToTheRows) {
    using Quintara::Persistence::LevelProgressDao;
    using Quintara::Persistence::SQLDatabase;
    auto package = Make(Package("Pack", {"levelId_1", "levelId_2", "levelId_3"}));
    // Makes a separate database file in the fixture's directory with the given Classic levels
    // completed, leaving the one in use untouched.
    auto otherFile = [&](const std::string& name, const std::vector<std::string>& completed) {
        auto other = std::make_shared<SQLDatabase>(name, (dir.Path() / (name + ".db")).string(),
                                                   Quintara::Persistence::GameTables::All());
        for (const auto& id : completed) LevelProgressDao::ForceCompletion(*other, CampaignType::Classic, id);
        return other;
    };
    // This one only lends its bytes for the rewrite, whereas the next one takes over as the
    // database in use.
    const auto copied = otherFile("Copied", {"levelId_1", "levelId_2", "levelId_3"});
    const auto replacement = otherFile("Replacement", {"levelId_3", "levelId_5"});
    // Steps build on each other: the number is the count after this change and all those before
    // it, so reordering or removing a step changes the later numbers.
    struct Step {
        const char* name;
        std::function<void()> change;
        int completed;
    };
    // After the database switch, the list of levels 1 to 3 meets completed rows for 3 and 5,
    // giving 1. The new list of 4 and 5 gives 1 again, through levelId_5, and adding levelId_3 to
    // it gives 2.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, 0},
        {"a completed row", [&] { CompleteLevel("levelId_1"); }, 1},
        {"a forced completion",
         [&] { LevelProgressDao::ForceCompletion(*database, CampaignType::Classic, "levelId_2"); }, 2},
        {"a row of another package", [&] { CompleteLevel("levelId_9"); }, 2},
        {"a statement",
         [&] { database->ExecuteQuery("UPDATE LevelProgressDao SET Completed = 0 WHERE Id = 'levelId_1'", "{0}", {}); },
         1},
        {"a row deleted",
         [&] { database->DeleteData(LevelProgressDao::FromLevelId(CampaignType::Classic, "levelId_2")); }, 0},
        {"the file rewritten", [&] { ASSERT_TRUE(database->RewriteDatabase(copied->GetBytes())); }, 3},
        {"the table cleared", [&] { database->ClearTable<LevelProgressDao>(); }, 0},
        {"another database",
         [&] { Quintara::Persistence::DatabaseUtils::SetDatabaseLocator([replacement] { return replacement; }); }, 1},
        {"another level list",
         [&] {
             package->SetPackageConfig(Package("Pack", {"levelId_4", "levelId_5"}));
         },
         1},
        {"the level list grown in place", [&] { package->PackageConfig()->LevelIds.push_back("levelId_3"); }, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(package->GetPackageProgression().CurrentCompletedLevels, step.completed);
        // Asked a second time with no write in between, so a remembered count has to equal the one
        // just read.
        EXPECT_EQ(package->GetPackageProgression().CurrentCompletedLevels, step.completed);
    }
    // The total follows the list as well: levels 4 and 5 plus the appended levelId_3.
    EXPECT_EQ(package->GetPackageProgression().TotalLevelCount, 3);
    // Disposed only after the last count, because the locator still hands out the replacement
    // database until then.
    copied->Dispose();
    replacement->Dispose();
}

TEST_F(PackageTest, LevelsLoadInListOrderWithTheLaterBundleWinningAndMissingOnesReported) {
    // levelId_2 is in both bundles with different prices, 1 and 2, so the price tells which copy
    // was used.
    UseBundles({
        {"pkg-a",
         {{"LevelConfig/levelId_1.json", LevelJson("levelId_1", 1)},
          {"LevelConfig/levelId_2.json", LevelJson("levelId_2", 1)},
          {"Localization-pkg-a.json", R"({"en": {"1LevelNameLocaleKey": "One"}})"}}},
        {"pkg-b", {{"LevelConfig/levelId_2.json", LevelJson("levelId_2", 2)}}},
    });
    std::vector<std::string> texts;
    PackageResourcesProvider::SetTextHooks([&](const Engine::TextAsset& text) { texts.push_back(text.text()); },
                                           nullptr);
    // levelId_2 is listed twice and levelId_3 is in neither bundle, which covers duplicates and a
    // missing level in one load.
    auto package = Make(Package("Pack", {"levelId_2", "levelId_1", "levelId_2", "levelId_3"}, {"pkg-a", "pkg-b"}));
    Engine::Testing::LogCapture log;

    // Both calls are made before either is awaited; awaiting the first one here would leave no
    // running load for the second to join.
    auto first = package->LoadPack();
    auto second = package->LoadLevels();  // joins the load in progress
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(second));
    first.Result();

    // Three configs remain of four entries: the missing one is dropped without leaving a gap or a
    // null, and the repeat stays in its place.
    EXPECT_EQ(LevelIdsOf(*package), (std::vector<std::string>{"levelId_2", "levelId_1", "levelId_2"}));
    EXPECT_EQ(package->LevelConfigs()[0]->Price, 2);  // pkg-b's copy
    EXPECT_EQ(package->LevelConfigs()[1]->Price, 1);
    EXPECT_TRUE(package->IsPreloaded());
    // Exactly one message although two loads were asked for, which fits a single shared run.
    EXPECT_EQ(log.Count(Engine::LogType::Error, "Some levels of package Pack were not loaded."), 1);
    // Texts of pkg-a; pkg-b has none, and the last bundle decides the flag.
    EXPECT_EQ(texts, (std::vector<std::string>{R"({"en": {"1LevelNameLocaleKey": "One"}})"}));
    EXPECT_FALSE(package->LocalizationIsLoaded());

    // Every reference the loads took is given back on Dispose.
    EXPECT_GT(bundleProvider->ReferenceCount("pkg-a"), 0);
    package->Dispose();
    EXPECT_EQ(bundleProvider->ReferenceCount("pkg-a"), 0);
    EXPECT_EQ(bundleProvider->ReferenceCount("pkg-b"), 0);
    EXPECT_FALSE(package->IsPreloaded());
    EXPECT_EQ(package->PackageConfig(), nullptr);
}

// One unavailable bundle fails the whole load. levelId_1 lies in pkg-a, which can be had, yet the
// package does not count as preloaded.
TEST_F(PackageTest, ABundleThatCannotBeHadLeavesThePackageWithoutLevels) {
    UseBundles({{"pkg-a", {{"LevelConfig/levelId_1.json", LevelJson("levelId_1")}}}});
    auto package = Make(Package("Pack", {"levelId_1"}, {"pkg-a", "pkg-missing"}));
    Engine::Testing::LogCapture log;
    auto load = package->LoadLevels();
    ASSERT_TRUE(Await(load));
    EXPECT_FALSE(package->IsPreloaded());
    // That message is for levels absent from bundles that did arrive, so it must not appear when a
    // bundle itself is unavailable.
    EXPECT_FALSE(log.Contains("Some levels of package"));
}

TEST_F(PackageTest, APackageDisposedWhileItLoadsKeepsNoBundle) {
    UseBundles({{"pkg-a", {{"LevelConfig/levelId_1.json", LevelJson("levelId_1")}}}});
    auto package = Make(Package("Pack", {"levelId_1"}, {"pkg-a"}));
    auto load = package->LoadPack();
    // Guards the scenario: if the load were already finished, the disposal below would no longer
    // fall in the middle of it.
    ASSERT_FALSE(load.IsCompleted());
    package->Dispose();
    // The load still has to finish after disposal, and the references are compared only then,
    // since a late bundle could otherwise be taken afterwards.
    ASSERT_TRUE(Await(load));
    EXPECT_FALSE(package->IsPreloaded());
    EXPECT_EQ(bundleProvider->ReferenceCount("pkg-a"), 0);
}

TEST_F(PackageTest, TheNextLevelAfterTheCurrentOneMayLieBeforeIt) {
    UseBundles({{"pkg-a",
                 {{"LevelConfig/levelId_1.json", LevelJson("levelId_1")},
                  {"LevelConfig/levelId_2.json", LevelJson("levelId_2")},
                  {"LevelConfig/levelId_3.json", LevelJson("levelId_3")}}}});
    auto package = Make(Package("Pack", {"levelId_1", "levelId_2", "levelId_3"}, {"pkg-a"}));
    auto load = package->LoadLevels();
    ASSERT_TRUE(Await(load));
    // With levels 1 and 3 done, levelId_2 in the middle is the only open one.
    CompleteLevel("levelId_1");
    CompleteLevel("levelId_3");
    package->SetCurrentLevel("levelId_2");
    ASSERT_TRUE(package->CurrentLevelConfig);
    // This search may return the current level itself; the one after the current level leaves it
    // out.
    EXPECT_EQ(package->GetNextLevelConfig()->Id, "levelId_2");
    EXPECT_EQ(package->GetNextLevelConfigAfterCurrent(), nullptr);  // only the current one is open

    // Reopens a level in front of the current one. From index 1 the search passes the completed
    // index 2, wraps round and finds index 0.
    CompleteLevel("levelId_1", false);
    EXPECT_EQ(package->GetNextLevelConfigAfterCurrent()->Id, "levelId_1");
    // Indexes count from zero in list order, and an id that is not listed gives -1.
    EXPECT_EQ(package->GetLevelIndex("levelId_3"), 2);
    EXPECT_EQ(package->GetLevelIndex("levelId_4"), -1);
    package->SetCurrentLevel("levelId_4");
    // Choosing an unlisted level clears the current one instead of keeping levelId_2.
    EXPECT_EQ(package->CurrentLevelConfig, nullptr);
}

TEST_F(PackageTest, GoToLevelSceneOpensThePuzzleWithThePackageAndTheCampaign) {
    UseBundles({{"pkg-first-steps", {{"LevelConfig/levelId_1.json", LevelJson("levelId_1")}}}});
    auto package = Make(Package("First_Steps", {"levelId_1"}, {"pkg-first-steps"}));
    auto load = package->LoadPack();
    // The level configs must be loaded first, because opening the scene also makes the level's
    // config the current one.
    ASSERT_TRUE(Await(load));

    // The caller's own object is handed on, not a copy, so the checks below can compare pointers
    // and the game mode set here goes with it.
    auto args = std::make_shared<NonogramSceneArguments>();
    args->GameMode = Quintara::Nonogram::NonogramGameMode::Default;
    auto opened = package->GoToLevelScene("levelId_1", campaign, args);
    EXPECT_TRUE(opened.IsCompleted());

    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    const auto& loadCall = sceneLoader->loads[0];
    EXPECT_EQ(loadCall.bundle, "nonogram");
    EXPECT_EQ(loadCall.scene, "Nonogram");
    EXPECT_TRUE(loadCall.withLoading);
    auto passed = std::dynamic_pointer_cast<NonogramSceneArguments>(loadCall.args);
    ASSERT_EQ(passed, args);
    // The caller left this and the campaign unset; opening the level fills them in before the
    // scene loader gets the arguments.
    EXPECT_EQ(passed->PackageResourcesProvider, package);
    EXPECT_EQ(passed->CampaignProgression, campaign);
    ASSERT_TRUE(package->CurrentLevelConfig);
    EXPECT_EQ(package->CurrentLevelConfig->Id, "levelId_1");
    EXPECT_EQ(package->CurrentLevelConfig->Width(), 5);

    // A tutorial level is stored as bought as soon as it is read.
    EXPECT_TRUE(package->GetLevelProgressWithDefault("levelId_1").Bought);
    // Read from the database rather than from the model, to show that asking for the progress
    // wrote the purchase but not a completion.
    auto row = database->GetObjectOrDefault<Quintara::Persistence::LevelProgressDao>("Id", "levelId_1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->Bought);
    EXPECT_FALSE(row->Completed);
}

TEST_F(PackageTest, DailyDatesCountMonthsFromJanuary2017) {
    // Uses its own stub and bypasses Make, which would pass the fixture's campaign and set its
    // type to Classic by default.
    auto daily = std::make_shared<CampaignProgressionStub>();
    daily->type = CampaignType::Daily;
    daily->config = std::make_shared<Quintara::Content::CampaignConfig>();
    // Fills Month0 to Month13, so the number in an id equals its position in the campaign's list.
    for (int i = 0; i < 14; ++i) daily->config->CampaignPackageIds.push_back("Month" + std::to_string(i));
    auto package = std::make_shared<PackageResourcesProvider>(Package("Month13", {}), daily);
    // Position 13 is 12 + 1 months after January 2017, hence February 2018, and level index 4 is
    // day 5 because days start at 1.
    const auto date = package->GetDailyDate(4, *daily);
    EXPECT_EQ(date.Year, 2018);
    EXPECT_EQ(date.Month, 2);
    EXPECT_EQ(date.Day, 5);
    // Month and day are padded to two digits in the title.
    EXPECT_EQ(package->GetDailyLevelTitleLocaleKey(4, *daily), "2018-02-05");
    // The lower end: position 0 adds no months and stays in January 2017.
    auto first = std::make_shared<PackageResourcesProvider>(Package("Month0", {}), daily);
    EXPECT_EQ(first->GetDailyDate(0, *daily).Year, 2017);
    EXPECT_EQ(first->GetDailyDate(0, *daily).Month, 1);
}

}  // namespace
