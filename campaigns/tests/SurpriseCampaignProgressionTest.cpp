/*
 * Exercises the surprise event, which borrows levels from other campaigns and counts points over
 * weekly seasons. AddPackage writes level JSON into test bundles and hangs a package model on a
 * source campaign; Make then builds the event over those sources, and generating its list filters
 * their loaded levels into candidates for a random pick. The remote config record, the clock and
 * the player prefs are replaced by values the fixture holds, so a test sets the record and the
 * stars, builds the event, then moves the time by calling Now. Season scores live in the prefs and
 * the daily interaction row in the database. The last test stands apart from the fixture and
 * checks the shipped default record.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/surprise/EventLevelPool.h"
#include "campaigns/surprise/SeasonClock.h"
#include "campaigns/surprise/SurpriseCampaignProgression.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "persistence/dao/SurpriseLevelsDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using KVKit::DateTime;
using Quintara::Persistence::KVPlayerPrefs;
using Quintara::Persistence::SurpriseLevelsDao;
using Quintara::ServiceLocator::GameServices;

// The kind is set to Local because seasons and day rows follow the local day. The parts are stored
// as given, with no range check or carry.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    date.Hour = hour;
    date.Minute = minute;
    date.Second = second;
    date.Kind = KVKit::DateTimeKind::Local;
    return date;
}

// Turns a date into text so that a failed comparison prints readable times. The kind is left out,
// so two dates of different kinds with equal parts compare as equal here.
std::string Text(const DateTime& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day, d.Hour, d.Minute,
                  d.Second);
    return text;
}

// A level of width x height cells painted in full, with a tutorial when asked.
std::string SizedLevelJson(const std::string& id, int width, int height, bool tutorial = false) {
    std::string values;
    // The first cell goes in without a comma and the others with one, so a 15 x 16 level gets 240
    // values, matching the width and height written beside them.
    for (int i = 0; i < width * height; ++i) values += i ? ",true" : "true";
    return R"({"Kind":"Classic","Id":")" + id + R"(","Solution":{"width":)" + std::to_string(width) + R"(,"height":)" +
           std::to_string(height) + R"(,"values":[)" + values + "]}" + (tutorial ? R"(,"Tutorial":"Hints")" : "") + "}";
}

// A source campaign whose packages are real models over the fixture's bundles.
class SourceCampaign : public ClassicCampaignStub {
public:
    // An id without a model gives nullptr instead of an entry, which is how a path can name a
    // package that has no model, such as "NoModel" below.
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string& id) const override {
        auto found = packages.find(id);
        return found == packages.end() ? nullptr : found->second;
    }
    // Filled by AddPackage under the same id it puts on the path. Tests also read it to load a
    // package later or to compare providers.
    std::map<std::string, std::shared_ptr<PackageResourcesProvider>> packages;
};

// 2026-12-28 is a Monday.
class SurpriseTest : public CampaignFixture {
protected:
    // Sets up a Monday at 10:00, an enabled record and exactly the 10 stars it asks for, so the
    // event is open unless a test changes something. The limits Min 225 and 7 points per win are
    // the numbers the tests below count with.
    void SetUp() override {
        CampaignFixture::SetUp();
        KVPlayerPrefs::SetInstance(prefs);
        Now(At(2026, 12, 28, 10));
        SetRecord(R"({"Enabled": true, "StarToUnlock": 10, "BrainPoints": 7, "BestScoreSeasonScReward": 150,
                      "PlayedSeasonScReward": 50, "PackageBlackList": ["Banned"], "LevelBlackList": ["levelId_skip"],
                      "TileAmountRange": {"Min": 225, "Max": 9999}})");
        classic->stars = 10;
    }
    void TearDown() override {
        // Takes this test's prefs out of the static slot, so scores and season rows stored here
        // are not found by a later test.
        KVPlayerPrefs::SetInstance(nullptr);
        CampaignFixture::TearDown();
    }
    // Time stands still between calls: the source returns now_ whenever it is asked, so season
    // ends and day ids can be checked to the second.
    void Now(DateTime now) {
        now_ = now;
        SeasonClock::SetNowSource([this] { return now_; });
    }
    // Replaces the whole text, not single fields. A test that sets a shorter record also loses the
    // blacklists and points from SetUp, and those fields fall back to their defaults.
    void SetRecord(const std::string& text) { remoteConfig->values["SurpriseLevelRemoteConfig"] = text; }

    // Adds a package to a campaign's path (or its extra list) with the bundle of its levels;
    // `load` loads them into the model.
    void AddPackage(const std::shared_ptr<SourceCampaign>& campaign, const std::string& id,
                    const std::vector<std::pair<std::string, std::string>>& levels, bool extra = false,
                    bool load = true) {
        // The first package creates the config; later ones append to it, so the order of
        // AddPackage calls is the order of the path.
        if (!campaign->config) campaign->config = std::make_shared<Quintara::Content::CampaignConfig>();
        (extra ? campaign->config->ExtraPackageIds : campaign->config->CampaignPackageIds).push_back(id);
        std::vector<std::string> ids;
        for (const auto& [levelId, json] : levels) {
            ids.push_back(levelId);
            // The bundle name must be the one passed to Package below, "pkg-" plus the id, or the
            // model would look for its levels in a bundle that does not exist.
            bundles_["pkg-" + id].push_back({"LevelConfig/" + levelId + ".json", json});
        }
        // Hands over the whole map collected so far, so the bundles of packages added earlier are
        // still included.
        UseBundles(bundles_);
        auto package = std::make_shared<PackageResourcesProvider>(Package(id, ids, {"pkg-" + id}),
                                                                  std::shared_ptr<ICampaignProgression>(campaign));
        campaign->packages[id] = package;
        // Without this step the model exists but has no levels yet. The ASSERT needs a function
        // returning void, and on failure it leaves this helper, not the test that called it.
        if (load) {
            auto loading = package->LoadLevels();
            ASSERT_TRUE(Await(loading));
        }
    }
    // Builds a new event on each call. The classic campaign goes in on its own because it supplies
    // the stars as well as levels; the others supply levels.
    std::shared_ptr<SurpriseCampaignProgression> Make(std::vector<std::shared_ptr<ICampaignProgression>> others = {}) {
        return std::make_shared<SurpriseCampaignProgression>(classic, std::move(others));
    }
    // Generates before reading, so the result reflects the sources as they are now. The
    // "package/level" form shows both where a level came from and its place in the order.
    std::vector<std::string> CandidateIds(SurpriseCampaignProgression& surprise) {
        surprise.GenerateSurpriseLevelList();
        std::vector<std::string> ids;
        for (const auto& level : surprise.AllAvailableLevels()) ids.push_back(level->PackageID + "/" + level->LevelID);
        return ids;
    }

    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    std::shared_ptr<SourceCampaign> classic = std::make_shared<SourceCampaign>();
    DateTime now_;
    // Collects the entries of all packages of one test; see AddPackage.
    std::map<std::string, std::vector<Engine::BundleWriter::Entry>> bundles_;
};

TEST_F(SurpriseTest, CandidatesAreTheLoadedLevelsOfEverySourceThatPassTheFilters) {
    auto daily = std::make_shared<SourceCampaign>();
    AddPackage(daily, "Month", {{"levelId_d1", SizedLevelJson("levelId_d1", 16, 16)}});
    // Three of these four levels fail on one filter each: 15 x 15 is 225 cells and not above Min,
    // while the tutorial and the blacklisted level have 400 cells and would fit the range. 15 x 16
    // is 240 cells and passes.
    AddPackage(classic, "Easy",
               {{"levelId_15x15", SizedLevelJson("levelId_15x15", 15, 15)},  // exactly Min: out
                {"levelId_15x16", SizedLevelJson("levelId_15x16", 15, 16)},
                {"levelId_tut", SizedLevelJson("levelId_tut", 20, 20, true)},
                {"levelId_skip", SizedLevelJson("levelId_skip", 20, 20)}});
    // Its level would pass on size; the package blacklist alone keeps it out.
    AddPackage(classic, "Banned", {{"levelId_b1", SizedLevelJson("levelId_b1", 20, 20)}});
    // The bundle is there but the levels are not loaded, so generating must skip the package
    // without loading it itself.
    AddPackage(classic, "Unloaded", {{"levelId_u1", SizedLevelJson("levelId_u1", 20, 20)}}, false, false);
    AddPackage(classic, "Bonus", {{"levelId_x1", SizedLevelJson("levelId_x1", 20, 20)}}, true);
    // A path id with no model behind it must be passed over rather than break the generation.
    classic->config->CampaignPackageIds.push_back("NoModel");
    CompleteLevel("levelId_15x16");  // completed levels stay candidates

    // The others first (a missing one skipped), then the classic path and its extra packages.
    auto surprise = Make({nullptr, daily});
    EXPECT_EQ(CandidateIds(*surprise),
              (std::vector<std::string>{"Month/levelId_d1", "Easy/levelId_15x16", "Bonus/levelId_x1"}));

    // Rebuilt at every generation: a package loaded since contributes.
    auto loading = classic->packages["Unloaded"]->LoadLevels();
    ASSERT_TRUE(Await(loading));
    // The three from before plus levelId_u1, in the same event object and without duplicates of
    // the earlier ones.
    EXPECT_EQ(CandidateIds(*surprise).size(), 4u);
}

TEST_F(SurpriseTest, TheCellRangeExcludesItsMinimumAndIncludesItsMaximum) {
    struct Case {
        int cells;
        bool inside;
    };
    // The bounds are open below and closed above, so this range takes 226 to 400 cells.
    const RangeInt range{225, 400};
    for (const Case& c : std::vector<Case>{{224, false}, {225, false}, {226, true}, {400, true}, {401, false}})
        EXPECT_EQ(range.Contains(c.cells), c.inside) << c.cells;
}

TEST_F(SurpriseTest, TheRecordReadsTheShippedFieldNamesAndKeepsDefaultsForAbsentOnes) {
    // Mixes quoted and plain values on purpose: the flag, SCPrice and Max come as text and must
    // still arrive as a bool and ints.
    auto full = KVKit::RemoteConfigRecordReader<SurpriseLevelRemoteConfig>::Read(
        R"({"Enabled": "true", "SCPrice": "5", "StarToUnlock": 3, "PackageBlackList": ["A"], "LevelBlackList": ["l"],
            "BrainPoints": 4, "BestScoreSeasonScReward": 150, "PlayedSeasonScReward": 50,
            "TileAmountRange": {"Min": 100, "Max": "200"}})");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->Enabled);
    EXPECT_EQ(full->SCPrice, 5);
    EXPECT_EQ(full->StarToUnlock, 3);
    EXPECT_EQ(full->PackageBlackList, std::vector<std::string>{"A"});
    EXPECT_EQ(full->LevelBlackList, std::vector<std::string>{"l"});
    EXPECT_EQ(full->BrainPoints, 4);
    EXPECT_EQ(full->BestScoreSeasonScReward, 150);
    EXPECT_EQ(full->PlayedSeasonScReward, 50);
    EXPECT_EQ(full->TileAmountRange.Min, 100);
    EXPECT_EQ(full->TileAmountRange.Max, 200);

    // An empty object is a valid record with the event off. The range has defaults that are not
    // zero, so leaving it out still admits levels above 225 cells.
    auto empty = KVKit::RemoteConfigRecordReader<SurpriseLevelRemoteConfig>::Read("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Enabled);
    EXPECT_EQ(empty->TileAmountRange.Min, 225);
    EXPECT_EQ(empty->TileAmountRange.Max, 9999);
    EXPECT_TRUE(empty->PackageBlackList.empty());

    // A single string is not taken as a list of one; the read throws.
    EXPECT_ANY_THROW(KVKit::RemoteConfigRecordReader<SurpriseLevelRemoteConfig>::Read(R"({"PackageBlackList": "A"})"));
}

TEST_F(SurpriseTest, TheEventOpensWithTheRecordSwitchedOnAndEnoughClassicStars) {
    struct Case {
        const char* name;
        std::optional<std::string> record;
        int stars;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"no record", std::nullopt, 50, false},
        {"switched off", R"({"Enabled": false, "StarToUnlock": 10})", 50, false},
        {"one star short", R"({"Enabled": true, "StarToUnlock": 10})", 9, false},
        {"exactly the stars", R"({"Enabled": true, "StarToUnlock": 10})", 10, true},
    };
    // The event is built inside the loop, after the record and stars of the case are in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.record)
            SetRecord(*c.record);
        else
            remoteConfig->values.erase("SurpriseLevelRemoteConfig");
        classic->stars = c.stars;
        EXPECT_EQ(Make()->IsEnabled(), c.enabled);
    }
    // The last case left an enabled record behind, so the missing classic campaign is what closes
    // the event here.
    auto withoutClassic =
        std::make_shared<SurpriseCampaignProgression>(nullptr, std::vector<std::shared_ptr<ICampaignProgression>>{});
    EXPECT_FALSE(withoutClassic->IsEnabled());
}

TEST_F(SurpriseTest, APickOpensTheDrawnLevelWithTheSurpriseCampaign) {
    AddPackage(
        classic, "Easy",
        {{"levelId_a", SizedLevelJson("levelId_a", 16, 16)}, {"levelId_b", SizedLevelJson("levelId_b", 16, 16)}});
    int drawnCount = -1;
    // Stands in for the random draw. It returns index 1, the second of two candidates, so
    // levelId_b must open, and it keeps the upper bound to show that the draw covers the full
    // list.
    EventLevelPool::SetRandomRange([&](int min, int maxExclusive) {
        EXPECT_EQ(min, 0);
        drawnCount = maxExclusive;
        return 1;
    });
    auto surprise = Make();
    EXPECT_EQ(surprise->SelectedCampaignProgression(), nullptr);

    auto pick = surprise->PickAndOpenRandomLevel();
    ASSERT_TRUE(Await(pick));
    pick.Result();

    EXPECT_EQ(drawnCount, 2);
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    const auto& load = sceneLoader->loads.front();
    EXPECT_EQ(load.scene, "Nonogram");
    auto args = std::dynamic_pointer_cast<NonogramSceneArguments>(load.args);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->levelId, "levelId_b");
    // The scene gets the surprise event as its campaign but the package provider of the source, so
    // a win is reported to the event while the level data comes from its real package.
    EXPECT_EQ(args->CampaignProgression, surprise);
    EXPECT_EQ(args->PackageResourcesProvider, classic->packages["Easy"]);
    // The selected campaign is the one the level was drawn from, not the event itself. The cast
    // makes both sides the same interface pointer for the comparison.
    EXPECT_EQ(surprise->SelectedCampaignProgression().get(), static_cast<ICampaignProgression*>(classic.get()));
    EXPECT_EQ(surprise->CurrentLevelInfo()->LevelID, "levelId_b");

    // Nothing to pick: no scene, the last pick kept.
    SetRecord(R"({"Enabled": true, "TileAmountRange": {"Min": 9000, "Max": 9999}})");
    // Both levels have 256 cells, below Min 9000, so the list is empty. This event has never
    // picked, hence no current level, and the one scene load counted is from the first pick.
    auto nothing = Make();
    auto none = nothing->PickAndOpenRandomLevel();
    ASSERT_TRUE(Await(none));
    EXPECT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_EQ(nothing->CurrentLevelInfo(), nullptr);
}

TEST_F(SurpriseTest, TheEventAnswersAsACampaignWithoutPackagesOfItsOwn) {
    auto surprise = Make();
    EXPECT_EQ(surprise->Type(), CampaignType::Surprise);
    EXPECT_EQ(surprise->GetPackageCost("Easy"), -1);
    EXPECT_EQ(surprise->GetPackageResourcesProvider("Easy"), nullptr);
    EXPECT_EQ(surprise->TotalPackages(), 0);
    bool called = false;
    // Both callbacks set the same flag, so one check shows that neither is called.
    surprise->TryBuyPackage(
        "Easy", [&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(called);

    surprise->GoToLevelSelectScene(nullptr);
    surprise->GoToCampaignScene(nullptr);
    ASSERT_EQ(sceneLoader->loads.size(), 2u);
    // With no packages of its own the event has no separate level select: both calls lead to the
    // same map.
    for (const auto& load : sceneLoader->loads) {
        EXPECT_EQ(load.bundle, "map-surprise-level");
        EXPECT_EQ(load.scene, "MapSurpriseLevel");
        EXPECT_EQ(load.mode, Engine::LoadSceneMode::Single);
    }
}

TEST_F(SurpriseTest, TheSeasonEndsAtMidnightOfTheFirstTuesdayAfterToday) {
    struct Case {
        DateTime now;
        DateTime end;
    };
    const std::vector<Case> cases = {
        {At(2026, 12, 28, 23, 59, 59), At(2026, 12, 29)},  // Monday: the next midnight
        {At(2026, 12, 29, 0, 0, 1), At(2027, 1, 5)},       // Tuesday: a week later
        {At(2026, 12, 30, 12), At(2027, 1, 5)},            // Wednesday, over the new year
        {At(2027, 1, 4), At(2027, 1, 5)},
    };
    // No season is started on this object, so no end is stored and SeasonEnd follows the clock in
    // each pass.
    SurpriseLevelPersistence persistence;
    for (const auto& c : cases) {
        Now(c.now);
        EXPECT_EQ(Text(persistence.GetNextDayOfWeek(DayOfWeek::Tuesday)), Text(c.end)) << Text(c.now);
        // Without a stored end the season end is computed at the read.
        EXPECT_EQ(Text(persistence.SeasonEnd()), Text(c.end));
    }
    // Day names match by exact case; an unknown spelling gives no value instead of a default day.
    EXPECT_EQ(SeasonClock::ParseDayOfWeek("Tuesday"), DayOfWeek::Tuesday);
    EXPECT_EQ(SeasonClock::ParseDayOfWeek("tuesday"), std::nullopt);
}

TEST_F(SurpriseTest, CheckingTheSeasonStartsTheFirstAndClosesAnEndedOneOnce) {
    auto surprise = Make();
    auto& persistence = surprise->Persistence();
    // Starting at -1 shows that the check writes both scores even when it returns false.
    int current = -1, best = -1;

    // The first check ever starts season 1.
    Now(At(2026, 12, 29, 0, 0, 1));  // a Tuesday
    EXPECT_FALSE(surprise->CheckEndOfSeason(current, best));
    EXPECT_EQ(current, 0);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(persistence.SeasonNumber(), 1);
    EXPECT_TRUE(persistence.SeasonIsRunning());
    EXPECT_EQ(Text(persistence.SeasonEnd()), Text(At(2027, 1, 5)));

    // At exactly the end it has not ended; a moment later it has, and points still count.
    persistence.SetCurrentScore(12);
    persistence.SetBestScore(10);
    // The end itself still belongs to the season: time left is 0 and HasEnded is false until the
    // clock is past it.
    Now(At(2027, 1, 5));
    EXPECT_FALSE(persistence.SeasonHasEnded());
    EXPECT_EQ(persistence.TimeLeftForEndOfSeason().count(), 0);
    EXPECT_FALSE(surprise->CheckEndOfSeason(current, best));
    // A Thursday, two days late. The next end is counted from this day, not from the old end,
    // which gives 12 January.
    Now(At(2027, 1, 7, 9));
    EXPECT_TRUE(persistence.SeasonHasEnded());
    EXPECT_LT(persistence.TimeLeftForEndOfSeason().count(), 0);

    // The scores handed back are those of the closed season, with the best as it was before: 12
    // and 10. Afterwards 12 is stored as the best and the current score starts again at 0, so a
    // caller must use the returned values.
    EXPECT_TRUE(surprise->CheckEndOfSeason(current, best));
    EXPECT_EQ(current, 12);
    EXPECT_EQ(best, 10);
    EXPECT_EQ(persistence.BestScore(), 12);
    EXPECT_EQ(persistence.CurrentScore(), 0);
    EXPECT_EQ(persistence.SeasonNumber(), 2);
    EXPECT_EQ(Text(persistence.SeasonEnd()), Text(At(2027, 1, 12)));  // the next Tuesday after today
    // Closed once: the next check finds a running season.
    EXPECT_FALSE(surprise->CheckEndOfSeason(current, best));
    EXPECT_EQ(persistence.SeasonNumber(), 2);

    // Equal scores leave the best one.
    persistence.SetCurrentScore(12);
    persistence.SetBestScore(12);
    persistence.StartSeason();
    EXPECT_EQ(persistence.BestScore(), 12);
}

TEST_F(SurpriseTest, EveryWinDuringASeasonAddsTheBrainPoints) {
    AddPackage(classic, "Easy", {{"levelId_a", SizedLevelJson("levelId_a", 16, 16)}});
    auto surprise = Make();
    auto package = classic->packages["Easy"];
    auto level = package->LevelConfigs().front();

    // Points need a running season; a win before the first check is not counted later either.
    surprise->LevelFinished(package, level);  // no season yet
    EXPECT_EQ(surprise->Persistence().CurrentScore(), 0);

    int current = 0, best = 0;
    // Called for its effect of starting season 1; the scores it returns are not looked at.
    surprise->CheckEndOfSeason(current, best);
    surprise->LevelFinished(package, level);
    surprise->LevelFinished(package, level);  // the same level again
    // Two wins at 7 points each. A repeated level counts again, and the sum is written to the
    // prefs as text at once.
    EXPECT_EQ(surprise->Persistence().CurrentScore(), 14);
    EXPECT_EQ(prefs->rows.at("SurpriseLevelCurrentScore"), "14");
}

TEST_F(SurpriseTest, TheDayRowIsWrittenOncePerLocalDay) {
    auto surprise = Make();
    EXPECT_FALSE(surprise->HasInteractedWithFeatureToday());
    surprise->MarkInteractedWithFeatureToday();
    Now(At(2026, 12, 28, 23, 59));
    surprise->MarkInteractedWithFeatureToday();
    EXPECT_TRUE(surprise->HasInteractedWithFeatureToday());
    auto rows = database->GetTable<SurpriseLevelsDao>();
    ASSERT_EQ(rows.size(), 1u);
    // The id is the local date as one number, 2026 * 10000 + 12 * 100 + 28, so 10:00 and 23:59
    // share a row and midnight begins a new one.
    EXPECT_EQ(rows.front().Id, 20261228);

    Now(At(2026, 12, 29));
    EXPECT_FALSE(surprise->HasInteractedWithFeatureToday());
}

TEST_F(SurpriseTest, DisposingForgetsTheSources) {
    AddPackage(classic, "Easy", {{"levelId_a", SizedLevelJson("levelId_a", 16, 16)}});
    auto surprise = Make();
    surprise->GenerateSurpriseLevelList();
    ASSERT_EQ(surprise->AllAvailableLevels().size(), 1u);
    surprise->Dispose();
    EXPECT_TRUE(surprise->AllAvailableLevels().empty());
    // The record is still enabled and the stub still has 10 stars, but the event no longer holds
    // the classic campaign to ask.
    EXPECT_FALSE(surprise->IsEnabled());
    // The package stays loaded in the stub, so an empty list here means the event let go of its
    // sources and did not merely clear the old list.
    surprise->GenerateSurpriseLevelList();
    EXPECT_TRUE(surprise->AllAvailableLevels().empty());
}

}  // namespace

namespace {

// The shipped default names only fields the record has (a misspelt one is silently ignored
// otherwise) and gives the season something to count and pay.
TEST(SurpriseLevelRemoteConfigTest, TheShippedDefaultNamesTheRecordsFieldsAndPaysASeason) {
    std::ifstream file(std::string(QUINTARA_TEST_ASSETS) + "/resources/KVRemoteConfig/RemoteConfigDefaults.json");
    ASSERT_TRUE(file);
    // A missing key makes at() throw, which fails the test.
    const auto shipped = nlohmann::json::parse(file).at(SurpriseLevelRemoteConfig::Key);
    // Kept by hand: a field added to the record must be added here too before the shipped default
    // may use it.
    const std::set<std::string> fields = {"Enabled",
                                          "SCPrice",
                                          "StarToUnlock",
                                          "PackageBlackList",
                                          "LevelBlackList",
                                          "BrainPoints",
                                          "BestScoreSeasonScReward",
                                          "PlayedSeasonScReward",
                                          "TileAmountRange"};
    for (const auto& [name, value] : shipped.items()) EXPECT_TRUE(fields.count(name)) << name;
    const auto record = KVKit::RemoteConfigRecordReader<SurpriseLevelRemoteConfig>::Read(shipped.dump());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->Enabled);
    EXPECT_GT(record->BrainPoints, 0);
    // Together with the next check this orders the season rewards: a best score pays more than
    // merely having played, and having played still pays something.
    EXPECT_GT(record->BestScoreSeasonScReward, record->PlayedSeasonScReward);
    EXPECT_GT(record->PlayedSeasonScReward, 0);
    // Must be strict, because Min is excluded: with equal bounds no level would fit.
    EXPECT_LT(record->TileAmountRange.Min, record->TileAmountRange.Max);
}

}  // namespace
