/*
 * Tests the erase-mode event against in-memory preferences, a stub classic campaign and packages
 * loaded from bundles written by the test. Most tests fill the campaign through Content, build the
 * event with Make, then inspect its pool or the scene load that DrawAndOpen triggers. The remote
 * record is read when the event is constructed, so a test has to change it before calling Make.
 * Further tests cover the score limit, the unlocking condition, the record in the defaults file
 * and the weekly reset on a replaced clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "campaigns/NonogramSceneArguments.h"
#include "campaigns/erase/ErasedCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "nonogram/levels/BaseLevelConfig.h"

namespace {

using namespace Quintara::Campaign;
using namespace Quintara::Campaign::Testing;
using Quintara::Persistence::KVPlayerPrefs;

// A classic level of w x h cells, painted in full; `tutorial` names a tutorial template.
std::string SizedLevel(const std::string& id, int w, int h, const std::string& tutorial = "") {
    // One "true" for each cell, with the comma left out before the first: a 2 x 1 level gives
    // "true,true".
    std::string values;
    for (int i = 0; i < w * h; ++i) values += i ? ",true" : "true";
    return R"({"Kind":"Classic","Id":")" + id + R"(","Solution":{"width":)" + std::to_string(w) + R"(,"height":)" +
           std::to_string(h) + R"(,"values":[)" + values + "]}" +
           (tutorial.empty() ? std::string() : R"(,"Tutorial":")" + tutorial + "\"") + "}";
}

// The classic campaign as the event's only source: its packages by id, each loaded from a
// bundle of its own.
class SourceCampaign : public ClassicCampaignStub {
public:
    // An id without content gives null. The campaign config names more packages than some tests
    // fill, so building the pool also meets packages that do not exist.
    std::shared_ptr<PackageResourcesProvider> GetPackageResourcesProvider(const std::string& id) const override {
        auto found = packages.find(id);
        return found == packages.end() ? nullptr : found->second;
    }
    // Sorted by id, unlike the pool: the pool follows the id lists of the campaign config, which
    // is why "Animals" is expected last there although it comes first here.
    std::map<std::string, std::shared_ptr<PackageResourcesProvider>> packages;
};

class ErasedCampaignTest : public CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // Has to happen before an event is made or a flag read, so that scores and the first-time
        // flag go to this test's own store.
        KVPlayerPrefs::SetInstance(prefs);
        // With this range a level needs more than 225 and at most 400 cells to enter the pool.
        remoteConfig->values[ErasedLevelRemoteConfig::Key] =
            R"({"Enabled": true, "StarsToUnlock": 10, "PackageBlackList": ["First_Steps"],
                "LevelBlackList": ["levelId_black"], "CurrentPoints": 10, "ToCompletePoints": 100, "ScReward": 150,
                "TileAmountRange": {"Min": 225, "Max": 400}})";
        // Exactly the StarsToUnlock of the record above, the lowest count that opens the event.
        classic->stars = 10;
        classic->config = std::make_shared<Quintara::Content::CampaignConfig>();
        // This order decides the pool's order, and with it which level a fixed random index picks.
        classic->config->CampaignPackageIds = {"First_Steps", "Easy", "Hard", "NotLoaded"};
        classic->config->ExtraPackageIds = {"Animals"};
    }

    // The packages' levels (id, width, height, tutorial) in bundles, loaded into the campaign;
    // "NotLoaded" has its model but never loads its levels.
    void Content(const std::map<std::string, std::vector<std::tuple<std::string, int, int, std::string>>>& content) {
        std::map<std::string, std::vector<Engine::BundleWriter::Entry>> bundles;
        for (const auto& [packageId, levels] : content) {
            std::vector<std::string> ids;
            for (const auto& [id, w, h, tutorial] : levels) {
                bundles["pkg-" + packageId].push_back({"LevelConfig/" + id + ".json", SizedLevel(id, w, h, tutorial)});
                ids.push_back(id);
            }
            // Each package refers to the classic stub as its campaign and to one bundle named
            // after its id, the same name the level files were collected under.
            classic->packages[packageId] =
                std::make_shared<PackageResourcesProvider>(Package(packageId, ids, {"pkg-" + packageId}), classic);
        }
        // Its bundle "pkg-none" is not among those written, and the loading loop below skips it,
        // so the pool meets a package whose levels are absent.
        classic->packages["NotLoaded"] =
            std::make_shared<PackageResourcesProvider>(Package("NotLoaded", {"levelId_x"}, {"pkg-none"}), classic);
        // The bundles have to be in place before the first LoadLevels call, which reads from them.
        UseBundles(bundles);
        for (const auto& [packageId, package] : classic->packages) {
            if (packageId == "NotLoaded") continue;
            auto load = package->LoadLevels();
            // A fatal failure only leaves Content, not the test that called it, so the test goes
            // on with packages missing.
            ASSERT_TRUE(Await(load));
        }
    }

    // The list of other campaigns holds a single null, so each test also checks that the event
    // copes with a null source and falls back on the classic campaign.
    std::shared_ptr<ErasedCampaignProgression> Make() {
        return std::make_shared<ErasedCampaignProgression>(classic,
                                                           std::vector<std::shared_ptr<ICampaignProgression>>{nullptr});
    }

    // Gives "package/level" texts in pool order, so one comparison covers both the selection and
    // the order.
    std::vector<std::string> PoolIds(ErasedCampaignProgression& erased) {
        std::vector<std::string> ids;
        for (const auto& level : erased.AllAvailableLevels()) ids.push_back(level->PackageID + "/" + level->LevelID);
        return ids;
    }

    // Draws and waits until the puzzle scene was asked for; the level id it opened, or empty.
    std::string DrawAndOpen(ErasedCampaignProgression& erased) {
        // Loads from earlier draws stay in the list, so only growth shows that this draw opened a
        // scene.
        const size_t before = sceneLoader->loads.size();
        auto run = erased.DrawAndOpenRandomLevel();
        EXPECT_TRUE(Await(run));
        if (sceneLoader->loads.size() == before) return {};
        const auto& load = sceneLoader->loads.back();
        auto args = std::dynamic_pointer_cast<NonogramSceneArguments>(load.args);
        EXPECT_TRUE(args);
        // The ASSERT macros work only in functions returning void, so the failure is recorded by
        // EXPECT above and the null is avoided by returning here.
        if (!args) return {};
        EXPECT_EQ(load.bundle, "nonogram");
        EXPECT_EQ(args->GameMode, Quintara::Nonogram::NonogramGameMode::Erase);
        EXPECT_EQ(args->CampaignProgression.get(), &erased) << "the level ends in the event";
        return args->PackageResourcesProvider->CurrentLevelConfig->Id;
    }

    // A new fixture object is made for each test, so the store starts empty and the first-time
    // flag reads as true.
    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    std::shared_ptr<SourceCampaign> classic = std::make_shared<SourceCampaign>();
};

// Each excluded level breaks one rule: 5 x 5 is only 25 cells, 20 x 21 is 420 and above Max, and
// the 256-cell levels fall to a tutorial, a black-listed id or a black-listed package. 15 x 16
// gives 240 and stays.
TEST_F(ErasedCampaignTest, ThePoolHoldsTheLoadedLevelsInsideTheRangeAndOutsideTheBlackLists) {
    Content({
        {"First_Steps", {{"levelId_fs", 16, 16, ""}}},  // a black-listed package
        {"Easy", {{"levelId_small", 5, 5, ""}, {"levelId_e1", 15, 16, ""}, {"levelId_tut", 16, 16, "Tut"}}},
        {"Hard",
         {{"levelId_min", 15, 15, ""},
          {"levelId_black", 16, 16, ""},
          {"levelId_max", 20, 20, ""},
          {"levelId_over", 20, 21, ""}}},
        {"Animals", {{"levelId_extra", 16, 16, ""}}},
    });
    auto erased = Make();
    erased->GenerateLevelList();
    // 15x15 is exactly Min (outside), 20x20 exactly Max (inside); the extra package comes last.
    EXPECT_EQ(PoolIds(*erased),
              (std::vector<std::string>{"Easy/levelId_e1", "Hard/levelId_max", "Animals/levelId_extra"}));
}

TEST_F(ErasedCampaignTest, TheFirstDrawTakesTheFirstEasyLevelAndLaterOnesAreRandom) {
    Content({
        {"Hard", {{"levelId_h1", 16, 16, ""}}},
        {"Easy", {{"levelId_e1", 16, 16, ""}, {"levelId_e2", 16, 16, ""}}},
    });
    std::vector<int> asked;
    // Records the size of the range asked for and returns its last index, which makes the later
    // draw predictable.
    EventLevelPool::SetRandomRange([&](int min, int max) {
        asked.push_back(max - min);
        return max - 1;
    });
    auto erased = Make();
    EXPECT_EQ(DrawAndOpen(*erased), "levelId_e1") << "the pool's order is Easy before Hard";
    EXPECT_TRUE(asked.empty()) << "no random draw the first time";
    EXPECT_FALSE(KVPlayerPrefs::Get(ErasedCampaignProgression::IS_FIRST_TIME_ON_ERASE_MODE, true));
    EXPECT_EQ(erased->SelectedCampaignProgression(), classic);
    // The pool is rebuilt to e1, e2, h1, so index 2 picks h1.
    EXPECT_EQ(DrawAndOpen(*erased), "levelId_h1");
    // The size 3 shows that the level opened before is back in the pool.
    EXPECT_EQ(asked, std::vector<int>{3});
}

TEST_F(ErasedCampaignTest, AFirstDrawWithoutAnEasyLevelDrawsAtRandomAndAnEmptyPoolOpensNothing) {
    // Nothing qualifies: the draw ends quietly and the first time stays the first time.
    Content({{"Easy", {{"levelId_small", 5, 5, ""}}}, {"Hard", {{"levelId_h1", 10, 10, ""}}}});
    // The levels have 25 and 100 cells, both under the minimum of 225.
    auto erased = Make();
    EXPECT_EQ(DrawAndOpen(*erased), "");
    EXPECT_TRUE(sceneLoader->loads.empty());
    // The draw returns on the empty pool before it reaches the line that clears the flag.
    EXPECT_TRUE(KVPlayerPrefs::Get(ErasedCampaignProgression::IS_FIRST_TIME_ON_ERASE_MODE, true));
    EXPECT_EQ(erased->CurrentLevelInfo(), nullptr);

    // Big levels, none of them in "Easy".
    classic->packages.clear();
    Content({{"Hard", {{"levelId_h1", 16, 16, ""}, {"levelId_h2", 16, 16, ""}}}});
    // Index 1 is the second level. The flag is still set from the first half, so this goes through
    // the first-draw path, finds no "Easy" level and falls back on a random draw.
    EventLevelPool::SetRandomRange([](int, int) { return 1; });
    auto again = Make();
    EXPECT_EQ(DrawAndOpen(*again), "levelId_h2");
}

TEST_F(ErasedCampaignTest, TheScoreStopsAtTheTargetAndReportsReachingIt) {
    auto erased = Make();
    struct Case {
        int before, add, after;
        bool reported;
    };
    const Case cases[] = {
        {0, 40, 40, false},
        {60, 40, 100, true},    // exactly the target
        {90, 40, 100, true},    // past it: held to it
        {100, 40, 100, false},  // at the target nothing changes
    };
    for (const auto& c : cases) {
        // Drops the events of the earlier cases, so the count below belongs to this case alone.
        recorder->Clear();
        // Sets the starting score directly, past UpdateScore, so the set-up itself reports
        // nothing.
        erased->Persistence().SetCurrentScore(c.before);
        erased->UpdateScore(c.add);
        EXPECT_EQ(erased->Persistence().CurrentScore(), c.after) << c.before << "+" << c.add;
        const auto events = recorder->OfKind(Quintara::Analytics::AnalyticsRecorder::Kind::Event);
        ASSERT_EQ(events.size(), c.reported ? 1u : 0u) << c.before << "+" << c.add;
        if (c.reported) {
            EXPECT_EQ(events[0].name, "erase_mode_reach_maximum_score");
            ASSERT_EQ(events[0].parameters.size(), 1u);
            EXPECT_EQ(events[0].parameters[0].parameterKey, "last_score_achieved");
            // The reported number is what was offered: 40 also in the case that starts at 90,
            // where only 10 fit.
            EXPECT_EQ(events[0].parameters[0].Number(), c.add);
        }
    }
    // The score is the event's own entry, apart from the surprise level's.
    EXPECT_EQ(KVPlayerPrefs::Get(ErasedLevelPersistence::ERASED_LEVEL_CURRENT_SCORE_KEY, 0), 100);
    // Only the erase event's entry was written; the surprise level's key must not even exist.
    EXPECT_FALSE(prefs->HasKey(SurpriseLevelPersistence::SUPRISE_LEVEL_CURRENT_SCORE_KEY));
}

TEST_F(ErasedCampaignTest, TheEventOpensWithItsRecordAndTheClassicStars) {
    struct Case {
        const char* record;
        int stars;
        bool enabled;
    };
    const Case cases[] = {
        {R"({"Enabled": true, "StarsToUnlock": 10})", 10, true},
        {R"({"Enabled": true, "StarsToUnlock": 10})", 9, false},
        {R"({"Enabled": false, "StarsToUnlock": 0})", 50, false},
        {"", 50, false},  // no record at all
    };
    for (const auto& c : cases) {
        // An empty text stands for a missing record, so the key is removed instead of being set to
        // text that is not JSON.
        if (*c.record)
            remoteConfig->values[ErasedLevelRemoteConfig::Key] = c.record;
        else
            remoteConfig->values.erase(ErasedLevelRemoteConfig::Key);
        classic->stars = c.stars;
        // A new event for each case, since an existing one would keep the record it was built
        // with.
        EXPECT_EQ(Make()->IsEnabled(), c.enabled) << c.record << " with " << c.stars;
    }
    // The last case removed the record, so this also shows that the map scene opens without one.
    auto erased = Make();
    erased->GoToLevelSelectScene(nullptr);
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_EQ(sceneLoader->loads[0].bundle, "map-event");
    EXPECT_EQ(sceneLoader->loads[0].scene, "MapEvent");
    EXPECT_EQ(sceneLoader->loads[0].mode, Engine::LoadSceneMode::Single);
}

TEST_F(ErasedCampaignTest, TheShippedRecordGivesPointsATargetARewardAndTheRange) {
    // If the file cannot be opened, the text stays empty and the parse below throws, which fails
    // the test.
    std::ifstream file(std::string(QUINTARA_TEST_ASSETS) + "/resources/KVRemoteConfig/RemoteConfigDefaults.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto all = nlohmann::json::parse(text.str());
    auto record =
        KVKit::RemoteConfigRecordReader<ErasedLevelRemoteConfig>::Read(all.at("ErasedLevelRemoteConfig").dump());
    // Stops before the optional is dereferenced.
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->Enabled);
    // Points, target and reward only have to be positive, so they can be tuned freely; a change of
    // the range has to be repeated in this test.
    EXPECT_GT(record->CurrentPoints, 0);
    EXPECT_GT(record->ToCompletePoints, 0);
    EXPECT_GT(record->ScReward, 0);
    EXPECT_EQ(record->TileAmountRange.Min, 225);
    EXPECT_EQ(record->TileAmountRange.Max, 9999);
    ASSERT_TRUE(record->SeasonResetDay);
    // The reader accepts any text as the weekday, so this is where a misspelt day name in the
    // defaults shows up.
    EXPECT_TRUE(SeasonClock::ParseDayOfWeek(*record->SeasonResetDay));
}

KVKit::DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return KVKit::DateTime{year, month, day, hour, minute, second};
}
std::int64_t Ticks(const KVKit::DateTime& date) { return SeasonClock::ToTicks(date); }

// The count-down's weekly reset on the local clock: Monday 2026-12-28 is the start.
TEST_F(ErasedCampaignTest, TheWeeklyResetComesOnceWhenItsDayComesAlsoForAnEndLongPast) {
    KVKit::DateTime now = At(2026, 12, 28, 12);
    // The source captures now by reference, so assigning to now moves the clock for every later
    // call.
    SeasonClock::SetNowSource([&] { return now; });
    ErasedLevelPersistence persistence;
    persistence.SetCurrentScore(70);

    // The first run only stores the end. It is Monday, so the next Tuesday is tomorrow and there
    // is still time left.
    EXPECT_FALSE(persistence.ResetWhenSeasonEnds());
    ASSERT_TRUE(persistence.HasStoredSeasonEnd()) << "the end it counts to is kept";
    EXPECT_EQ(Ticks(persistence.SeasonEnd()), Ticks(At(2026, 12, 29, 0, 0, 0))) << "Tuesday, 00:00";

    now = At(2026, 12, 28, 23, 59, 59);
    // One second before the end: no reset, and the score stays.
    EXPECT_FALSE(persistence.ResetWhenSeasonEnds());
    EXPECT_EQ(persistence.CurrentScore(), 70);
    now = At(2026, 12, 29, 0, 0, 0);  // the moment itself: no time left
    EXPECT_TRUE(persistence.ResetWhenSeasonEnds());
    EXPECT_EQ(persistence.CurrentScore(), 0);
    // On a Tuesday the next Tuesday is seven days on, not the same day; otherwise the new end
    // would already be reached and the next run would reset again.
    EXPECT_EQ(Ticks(persistence.SeasonEnd()), Ticks(At(2027, 1, 5, 0, 0, 0))) << "a week ahead";
    EXPECT_GT(persistence.TimeLeftForEndOfSeason().count(), 0);

    // An end stored weeks ago resets once; the next run counts down again.
    persistence.SetCurrentScore(30);
    // Eight weeks before the current time of the test, so several resets were missed.
    persistence.SetSeasonEnd(At(2026, 11, 3, 0, 0, 0));
    EXPECT_TRUE(persistence.ResetWhenSeasonEnds());
    // The reset counted from now and not from the old end, so a single run caught up and this one
    // finds time left.
    EXPECT_FALSE(persistence.ResetWhenSeasonEnds());
    EXPECT_EQ(Ticks(persistence.SeasonEnd()), Ticks(At(2027, 1, 5, 0, 0, 0)));

    // The event's own reset day.
    ErasedLevelPersistence::ResetEventDay = DayOfWeek::Monday;
    // The clock still stands on Tuesday, 29 December, so the next Monday is 4 January. The reset
    // day is static and shared by all instances.
    EXPECT_EQ(Ticks(persistence.GetNextDayOfWeek(ErasedLevelPersistence::ResetEventDay)), Ticks(At(2027, 1, 4)));
    // The best score and season number are the surprise level's entries.
    persistence.SetBestScore(12);
    // A separate surprise-level object reads the value back, which shows that both use the same
    // entry.
    EXPECT_EQ(SurpriseLevelPersistence().BestScore(), 12);
}

}  // namespace
