/*
 * Checks the analytics events and user properties sent around a puzzle level by running them
 * against a real campaign, board and database and reading them back from a recorder. A test
 * usually writes the level's rows, opens the level, which builds the persistence, board and
 * analytics from those rows, sends the events and compares what was recorded. The rows must be
 * written before the level is opened. A start sends two events and a finish sends two, one for the
 * default platforms and then one for Amplitude, so the tests find events by position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigns/ClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "campaigns/testsupport/CampaignTestSupport.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/LibraryDatabase.h"
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"
#include "framework/time/DateTimeTicks.h"
#include "puzzle/analytics/NonogramAnalytics.h"
#include "puzzle/analytics/PackFinished.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "nonogram/signals/SkippedTutorialSignal.h"

namespace {

namespace QAA = Quintara::Analytics::QuintaraAmplitudeAnalytics;
using KVKit::AnalyticsParameter;
using Quintara::Analytics::AnalyticsRecorder;
using Quintara::Analytics::NonogramAnalytics;
using Quintara::Nonogram::NonogramBoardPersistence;
using Quintara::Nonogram::PowerupConfig;
using Quintara::Nonogram::PowerupType;
using Quintara::Persistence::KVPlayerPrefs;
using Quintara::Persistence::LevelProgressDao;
using Quintara::Persistence::LevelSaveStateDao;
using Parameters = std::vector<AnalyticsParameter>;
using Powerups = std::vector<std::shared_ptr<PowerupConfig>>;

// A 4 x 3 picture of seven cells:  ##..  .###  #..#
std::string LevelOf(const std::string& id) {
    // The cells are written row by row, left to right, so the first row becomes
    // true,true,false,false. The three rows hold 2, 3 and 2 filled cells, which is the tile
    // objective of 7 the tests expect.
    const char* rows[] = {"##..", ".###", "#..#"};
    std::string values;
    for (const char* row : rows)
        for (const char* c = row; *c; ++c)
            values += std::string(values.empty() ? "" : ",") + (*c == '#' ? "true" : "false");
    // Only the id differs between levels, so the grid figures in the expected events are the same
    // whichever level is opened.
    return R"({"Kind":"Classic","Id":")" + id + R"(","Solution":{"width":4,"height":3,"values":[)" + values + "]}}";
}

// The picture painted with two crosses, one array per column.
constexpr const char* SavedGrid = "[[1,-1,1],[1,1,0],[0,1,-1],[0,1,1]]";

// A classic campaign whose third path package "Hard" holds seven levels and whose second extra
// package "Silver" two; a real game database and framework database in a temporary folder, the
// analytics recorder, and the catalogue's clock at a fixed local time.
class NonogramAnalyticsTest : public Quintara::Campaign::Testing::CampaignFixture {
protected:
    // The base fixture goes first because the folder, remote configuration and other services used
    // below come from it. The campaign is built last, once its configuration, bundles and packages
    // are in place.
    void SetUp() override {
        CampaignFixture::SetUp();
        Quintara::Persistence::LibraryDatabase::SetInstance(
            std::make_shared<Quintara::Persistence::LibraryDatabase>((dir.Path() / "KVDatabase.db").string()));
        // The lambda reads the member at each call, so a test that changes now also changes the
        // time the code under test sees.
        QAA::SetLocalNowProvider([this] { return now; });
        // These prices are what the used power-ups are charged at in the first test: 250 for an
        // error scan and 150 for a random line.
        remoteConfig->values["ErrorScanRemoteConfig"] = R"({"StarsToUnlock":20,"Price":250})";
        remoteConfig->values["RandomLineRemoteConfig"] = R"({"StarsToUnlock":10,"Price":150})";
        resources->config = std::make_shared<Quintara::Content::CampaignConfig>();
        resources->config->Id = "classic";
        // Positions count from 0, so Hard is at 2 in the path and Silver at 1 among the extras.
        // Those indexes return in the expected events as 002 and 101.
        resources->config->CampaignPackageIds = {"Easy", "Medium", "Hard"};
        resources->config->ExtraPackageIds = {"Gold", "Silver"};
        std::vector<Engine::BundleWriter::Entry> hard, silver;
        std::vector<std::string> hardIds;
        // Ids 21 to 27 give seven levels at indexes 0 to 6, so levelId_21 is the first level of
        // Hard, levelId_26 sits at index 5 and levelId_27 is the last.
        for (int i = 21; i <= 27; ++i) {
            hardIds.push_back("levelId_" + std::to_string(i));
            hard.push_back({"LevelConfig/" + hardIds.back() + ".json", LevelOf(hardIds.back())});
        }
        // Two levels are enough for Silver: levelId_32 at index 1 is the one the tests open, and
        // levelId_31 serves as the other level.
        for (const char* id : {"levelId_31", "levelId_32"})
            silver.push_back({std::string("LevelConfig/") + id + ".json", LevelOf(id)});
        UseBundles({{"hard-content", hard}, {"silver-content", silver}});
        using Quintara::Campaign::Testing::Package;
        // Easy and Medium hold one level each, so two levels come before the first level of Hard
        // in the path. The expected overall order of 8 for levelId_27 rests on this: 2 plus its
        // index 6.
        resources->packages["Easy"] = Package("Easy", {"levelId_1"});
        resources->packages["Medium"] = Package("Medium", {"levelId_2"});
        // The bundle name given here is the one that returns as dlc_id in the finished event.
        resources->packages["Hard"] = Package("Hard", hardIds, {"hard-content"});
        resources->packages["Gold"] = Package("Gold", {"levelId_3"});
        resources->packages["Silver"] = Package("Silver", {"levelId_31", "levelId_32"}, {"silver-content"});
        campaign = std::make_shared<Quintara::Campaign::ClassicCampaignProgression>(resources);
        auto init = campaign->Init();
        ASSERT_TRUE(Await(init));
        // Only these two packages have bundles with level content, and only their levels are
        // opened by the tests.
        for (const char* id : {"Hard", "Silver"}) {
            auto load = campaign->GetPackageResourcesProvider(id)->LoadLevels();
            ASSERT_TRUE(Await(load));
        }
    }
    // The persistence is dropped before the base fixture takes down the services that SetUp relied
    // on.
    void TearDown() override {
        persistence.reset();
        // The provider captured this fixture, so it must not outlive the test; the next test sets
        // its own.
        QAA::SetLocalNowProvider(nullptr);
        CampaignFixture::TearDown();
    }

    // Opens the level as the puzzle screen does: the package's current level, its rows read and
    // its saved board (with 75.5 seconds played) loaded.
    void Open(const std::string& packageId, const std::string& levelId) {
        package = campaign->GetPackageResourcesProvider(packageId);
        // A fatal assertion ends only this helper, not the test that called it, so an unknown
        // package id is reported here first and the test then carries on.
        ASSERT_TRUE(package);
        package->SetCurrentLevel(levelId);
        // Catches a level id that the package did not load before the persistence is built on a
        // null configuration.
        ASSERT_TRUE(package->CurrentLevelConfig);
        // The persistence is created from the level's configuration and produces the board; the
        // analytics object then receives both, the persistence as a bare pointer that this fixture
        // owns.
        persistence = std::make_shared<NonogramBoardPersistence>(package->CurrentLevelConfig, false);
        board = persistence->LoadOrCreate();
        analytics = std::make_shared<NonogramAnalytics>(board, persistence.get(), package, campaign);
    }
    // The rows of a level played before: its progress, and a saved board with stale current counts.
    void StoreRows(const std::string& levelId, int attempts, bool completed, int fastest) {
        // The progress row is written under the Classic campaign type, which is the type of the
        // campaign the fixture opens levels from.
        auto progress = LevelProgressDao::FromLevelId(Quintara::Campaign::CampaignType::Classic, levelId);
        progress.AttemptCount = attempts;
        progress.Completed = completed;
        progress.FastestTimeInSeconds = fastest;
        database->InsertData(progress);
        // The totals differ from what the grid holds: 9 painted against 7 on the board and 4
        // crossed against 2. A mix-up between total and current counts therefore shows in the
        // expected events. The current counts are not set here at all.
        LevelSaveStateDao state;
        state.Id = levelId;
        state.ZoomChanges = 3;
        state.TotalPaintedTiles = 9;
        state.TotalCrossedTiles = 4;
        state.ToolChangesCount = 5;
        state.PowerupsUsed = 1;
        state.Mistakes = 2;
        // 75.5 has an exact float representation, so the test can compare seconds_used for
        // equality without a tolerance.
        state.PlaytimeInSeconds = 75.5f;
        state.GridState = SavedGrid;
        database->InsertData(state);
    }
    // Keeps only events, because the recorder also holds user properties, which would shift the
    // positions the tests rely on.
    std::vector<AnalyticsRecorder::Record> Events() const { return recorder->OfKind(AnalyticsRecorder::Kind::Event); }
    static std::vector<std::string> Keys(const AnalyticsRecorder::Record& record) {
        std::vector<std::string> keys;
        for (const auto& p : record.parameters) keys.push_back(p.parameterKey);
        return keys;
    }
    // Looks a parameter up by name, so a test that checks a few values does not depend on their
    // order.
    static AnalyticsParameter Get(const AnalyticsRecorder::Record& record, const std::string& key) {
        for (const auto& p : record.parameters)
            if (p.parameterKey == key) return p;
        // A function that returns a value cannot use a fatal assertion, so this records the
        // failure and hands back a placeholder, and the caller's comparison goes on.
        ADD_FAILURE() << "no parameter " << key << " in " << record.name;
        return {key, "missing"};
    }
    // An absent key gives an empty optional rather than 0, so a test can tell that no start was
    // registered at all.
    std::optional<std::int64_t> StoredStart(const std::string& packageId) {
        std::int64_t ticks = 0;
        if (!KVPlayerPrefs::Instance().TryGet(QAA::PackFinished::StartedDateTimeKeyOf(packageId), ticks))
            return std::nullopt;
        return ticks;
    }
    // The win as the puzzle screen ends it: rows kept, completion recorded, then the events.
    void Win(int reward, const Powerups& used = {}) {
        // The rows must be kept before the completion is recorded, because the finished events
        // report the attempt's counters and first-time flags as they stood before it. The best
        // time, in contrast, is expected as it stands after the completion, which is why the
        // events come last.
        analytics->KeepRowsBeforeCompletion();
        persistence->MarkAsCompleted();
        // The 2 and the 1 return as suspended_activity_count and rewarded_ads_count, and the first
        // flag as did_win. The last flag marks a restart and is false for a win.
        analytics->SendGameFinishedAnalytics(Quintara::Nonogram::NonogramGameMode::Default, "guid-1", reward, used, 2,
                                             1, true, false, false);
    }

    // Built with the fixture object, and GoogleTest makes a new one for each test, so packages and
    // configuration do not carry over from one test to the next.
    std::shared_ptr<Quintara::Campaign::Testing::FakeCampaignResourcesProvider> resources =
        std::make_shared<Quintara::Campaign::Testing::FakeCampaignResourcesProvider>();
    std::shared_ptr<Quintara::Campaign::ClassicCampaignProgression> campaign;
    std::shared_ptr<Quintara::Campaign::PackageResourcesProvider> package;
    std::shared_ptr<NonogramBoardPersistence> persistence;
    std::shared_ptr<Quintara::Nonogram::NonogramBoard> board;
    std::shared_ptr<NonogramAnalytics> analytics;
    // A fixed local time, 28 December 2026 at nine, lets a stored start date be compared for
    // equality instead of within a range.
    KVKit::DateTime now = [] {
        KVKit::DateTime date;
        date.Year = 2026;
        date.Month = 12;
        date.Day = 28;
        date.Hour = 9;
        date.Kind = KVKit::DateTimeKind::Local;
        return date;
    }();
};

// The seventh level of the third path package, first won on its first attempt: both started and
// both finished events, every parameter in order, and the user properties.
TEST_F(NonogramAnalyticsTest, AFirstWinReportsEveryParameterInOrder) {
    // One attempt, not completed and without a record time: the state in which a win counts as
    // both the first one and a new best.
    StoreRows("levelId_27", 1, false, LevelProgressDao::NoRecordTime);
    Open("Hard", "levelId_27");
    analytics->SetGameLevelUserProperty();
    analytics->SendGameStartedAnalytics("guid-1", false);
    // Two error scans and one random line cost 250 + 150 + 250 = 650, the expected
    // softcurrency_used. The reward of 12 comes back as softcurrency_earned.
    Win(12, {std::make_shared<PowerupConfig>(PowerupType::ErrorScan),
             std::make_shared<PowerupConfig>(PowerupType::RandomLine),
             std::make_shared<PowerupConfig>(PowerupType::ErrorScan)});

    const auto events = Events();
    // Stops here on a wrong count, since the checks below index up to events[3].
    ASSERT_EQ(events.size(), 4u);
    const std::vector<std::string> defaults = {"Firebase", "Facebook", "Swrve"};
    const std::vector<std::string> amplitude = {"Amplitude"};
    EXPECT_EQ(events[0].platforms, defaults);
    // The whole list is compared, so a parameter that is added, dropped, renamed or moved fails
    // the test. The orders are zero-based and padded to three digits: index 6 gives 006 and path
    // position 2 gives 002.
    EXPECT_EQ(events[0].parameters, (Parameters{{"level_order", "006"},
                                                {"pack_order", "002"},
                                                {"attempt", 1},
                                                {"pack_name", "Hard"},
                                                {"level_uid", "levelId_27"},
                                                {"is_restart", false},
                                                {"is_first_time", true},
                                                {"daily_isDaily", "null"},
                                                {"is_random", false},
                                                {"grid_size", "4x3"},
                                                {"tile_objective", 7}}));
    EXPECT_EQ(events[1].name, "game_level_started");
    EXPECT_EQ(events[1].platforms, amplitude);
    // Here level_order joins the package position and the two-digit level index: package 2 and
    // level 6 give 206. The grid_size is the cell count, 4 x 3 = 12, while grid_format carries the
    // text 4x3.
    EXPECT_EQ(events[1].parameters, (Parameters{{"pack_name", "Hard"},
                                                {"pack_order", "2"},
                                                {"level_name", "27"},
                                                {"level_order", "206"},
                                                {"level_order_in_pack", 6},
                                                {"grid_format", "4x3"},
                                                {"grid_size", 12},
                                                {"painted_tile_size", 7},
                                                {"game_activity_id", "guid-1"},
                                                {"level_started_count", 1},
                                                {"is_first_time_in_track_free", 0},
                                                {"track_type", "Classic"},
                                                {"is_vip", false},
                                                {"is_current_daily", 0},
                                                {"is_last_in_pack", 1}}));
    EXPECT_EQ(events[2].name, "game_level_finished");
    EXPECT_EQ(events[2].platforms, defaults);
    // The counters are the attempt's, read before the completion cleared them; the current
    // painted and crossed tiles are counted on the board, not the stale saved counts.
    EXPECT_EQ(events[2].parameters, (Parameters{{"game_level_id", "006"},
                                                {"pack_number", "002"},
                                                {"game_level_type", "Hard"},
                                                {"game_level_uid", "levelId_27"},
                                                {"attempt", 1},
                                                {"dlc_id", "hard-content"},
                                                {"did_win", true},
                                                {"is_new_best", true},
                                                {"is_first_time", true},
                                                {"seconds_used", 75.5},
                                                {"tips_used", 1},
                                                {"did_quit", false},
                                                {"did_skip_tutorial", false},
                                                {"grid_size", "4x3"},
                                                {"daily_isDaily", "null"},
                                                {"zoom_changes", 3},
                                                {"x_used", 2},
                                                {"x_total", 4},
                                                {"painted_tiles", 7},
                                                {"painted_total", 9},
                                                {"tile_objective", 7},
                                                {"tool_change", 5},
                                                {"mistakes", 2},
                                                {"skipped_level", 0},
                                                {"nonogram_game_mode", "Default"}}));
    EXPECT_EQ(events[3].name, "game_level_finished");
    EXPECT_EQ(events[3].platforms, amplitude);
    // Unlike the started event, pack_order is a number here and not text. The 75.5 seconds played
    // give a best time of 75, in whole seconds. The finished totals 4 and 9 are the saved ones,
    // while 2 and 7 are counted on the board.
    EXPECT_EQ(events[3].parameters, (Parameters{{"pack_name", "Hard"},
                                                {"pack_order", 2},
                                                {"level_name", "27"},
                                                {"level_order", "206"},
                                                {"level_order_in_pack", 6},
                                                {"grid_format", "4x3"},
                                                {"grid_size", 12},
                                                {"painted_tile_size", 7},
                                                {"game_activity_id", "guid-1"},
                                                {"level_started_count", 1},
                                                {"level_finished_count", 1},
                                                {"is_first_time_in_progression", 1},
                                                {"is_vip", false},
                                                {"track_type", "Classic"},
                                                {"is_last_in_pack", 1},
                                                {"is_current_daily", 0},
                                                {"seconds_played", "75.5"},
                                                {"best_seconds_played", "75"},
                                                {"softcurrency_earned", 12},
                                                {"softcurrency_used", 650},
                                                {"inserted_xtile_count", 2},
                                                {"xtile_finished", 4},
                                                {"inserted_painted_tiles_count", 7},
                                                {"painted_tiles_finished", 9},
                                                {"suspended_activity_count", 2},
                                                {"pu_random_line_count", 1},
                                                {"pu_choose_line_count", 0},
                                                {"pu_error_scan_count", 2},
                                                {"pu_scatter_reveal_count", 0},
                                                {"pu_lvl_skipped", 0},
                                                {"rewarded_ads_count", 1},
                                                {"zoom_count", 3},
                                                {"level_cleared_count", 0}}));

    // Collected as name and value pairs so that one comparison covers content, number and order of
    // the properties.
    std::vector<std::pair<std::string, std::string>> properties;
    for (const auto& p : recorder->OfKind(AnalyticsRecorder::Kind::UserProperty)) {
        if (p.name == "stars_number") continue;  // the campaign's own
        EXPECT_TRUE(p.platforms.empty()) << p.name << " goes to the default platforms";
        properties.emplace_back(p.name, p.value);
    }
    // The game_level text counts from 1 where the events count from 0: package index 2 becomes 3
    // and level index 6 becomes 7. The value 8 counts across the path, with two levels before Hard
    // plus index 6.
    EXPECT_EQ(properties,
              (std::vector<std::pair<std::string, std::string>>{
                  {"game_level", "3|Hard|27|7"}, {"max_level_order_unlocked", "8"}, {"current_level_order", "6"}}));
    // The highest order played is also kept in the preferences and has to agree with the property
    // sent above.
    EXPECT_EQ(KVPlayerPrefs::Get<int>("MaxLevelOrderPlayedKey", 0), 8);
    // The finished count is stored per level id, which is why the next test can watch it grow over
    // several endings of one level.
    EXPECT_EQ(KVPlayerPrefs::Get<int>("levelId_27_LevelFinishedCount", 0), 1);
    EXPECT_FALSE(StoredStart("Hard")) << "only the package's first level registers its start";
}

// The finished records of the other ways an attempt ends, over rows played before: the flags read
// before the completion is recorded, the best time after it, and the counter of finished events.
TEST_F(NonogramAnalyticsTest, ReplaysQuitsAndRestartsReportTheirOwnFlags) {
    // Each case gives the stored rows and the way the attempt ends, followed by the flags expected
    // in the two finished events.
    struct Case {
        const char* name;
        int attempts;
        bool completed;
        int fastest;
        bool win, restart;
        // Older event.
        bool newBest, firstTime;
        // Product-analytics event.
        const char* best;
        // 0 in all of these cases, even for the quit of a new level; the first test, with a first
        // win, expects 1.
        int firstInProgression;
        // 1 only for the restart, so this value tells a restart from a plain quit, which is
        // otherwise reported with the same flags.
        int cleared;
    };
    // The played time is 75.5 seconds throughout. Against a record of 100 it is a new best and 75
    // is reported; against 60 the record stays. Without a record the attempt counts as a new best
    // even when it is a quit, yet the best time is then reported as 0.
    const Case cases[] = {
        {"a replay with a new best", 2, true, 100, true, false, true, false, "75", 0, 0},
        {"a replay without one", 2, true, 60, true, false, false, false, "60", 0, 0},
        {"a quit of a new level", 1, false, LevelProgressDao::NoRecordTime, false, false, true, true, "0", 0, 0},
        {"a quit of a won level", 3, true, 40, false, false, false, false, "40", 0, 0},
        {"a restart", 1, false, LevelProgressDao::NoRecordTime, false, true, true, true, "0", 0, 1},
    };
    // The cases share one level and one set of preferences, so the finished count runs on from
    // case to case, from 1 to 5.
    int finishedBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps the events of this case at positions 0 and 1.
        recorder->Clear();
        // Writing both rows again undoes what the case before left behind, such as a recorded
        // completion or a new record time.
        StoreRows("levelId_26", c.attempts, c.completed, c.fastest);
        Open("Hard", "levelId_26");
        if (c.win) {
            Win(0);
        } else {
            // A quit goes straight to the event: nothing is marked as completed, so the stored
            // best time has to stay as it was. The Erase mode shows that the mode passed in is the
            // one reported.
            analytics->SendGameFinishedAnalytics(Quintara::Nonogram::NonogramGameMode::Erase, "guid-2", 0, {}, 0, 0,
                                                 false, false, c.restart);
        }
        const auto events = Events();
        ASSERT_EQ(events.size(), 2u);
        const auto& older = events[0];
        const auto& product = events[1];
        EXPECT_EQ(Get(older, "did_win"), AnalyticsParameter("did_win", c.win));
        // An attempt that is not won is reported as quit, and that includes the restart.
        EXPECT_EQ(Get(older, "did_quit"), AnalyticsParameter("did_quit", !c.win));
        EXPECT_EQ(Get(older, "is_new_best"), AnalyticsParameter("is_new_best", c.newBest));
        EXPECT_EQ(Get(older, "is_first_time"), AnalyticsParameter("is_first_time", c.firstTime));
        EXPECT_EQ(Get(older, "attempt"), AnalyticsParameter("attempt", c.attempts));
        EXPECT_EQ(Get(older, "nonogram_game_mode"),
                  AnalyticsParameter("nonogram_game_mode", c.win ? "Default" : "Erase"));
        EXPECT_EQ(Get(product, "best_seconds_played"), AnalyticsParameter("best_seconds_played", c.best));
        EXPECT_EQ(Get(product, "is_first_time_in_progression"),
                  AnalyticsParameter("is_first_time_in_progression", c.firstInProgression));
        EXPECT_EQ(Get(product, "level_cleared_count"), AnalyticsParameter("level_cleared_count", c.cleared));
        EXPECT_EQ(Get(product, "level_finished_count"), AnalyticsParameter("level_finished_count", finishedBefore + 1))
            << "every finished event counts, whatever its end";
        // levelId_26 is at index 5 of 0 to 6, so it is next to last; the first test covers the
        // last level.
        EXPECT_EQ(Get(product, "is_last_in_pack"), AnalyticsParameter("is_last_in_pack", 0));
        ++finishedBefore;
        // The persistence of this case is released before the next one writes its rows and opens
        // the same level.
        persistence.reset();
    }
}

// A restart as the screen runs it: the abandoned attempt reported, the board restarted, a new
// attempt started with a new id and one more attempt counted.
TEST_F(NonogramAnalyticsTest, ARestartReportsTheAbandonedAttemptThenStartsAnotherWithANewId) {
    // The first attempt is already counted in the row, so the restart is expected to bring the
    // count to 2.
    StoreRows("levelId_26", 1, false, LevelProgressDao::NoRecordTime);
    Open("Hard", "levelId_26");
    // The abandoned attempt must be reported before the restart, while the persistence still holds
    // that attempt's state.
    analytics->SendGameFinishedAnalytics(Quintara::Nonogram::NonogramGameMode::Default, "guid-a", 0, {}, 0, 0, false,
                                         false, true);
    persistence->RestartLevel();
    // The old analytics object is disposed before its successor is built on the same board and
    // persistence, so the two are not active side by side.
    analytics->Dispose();
    analytics = std::make_shared<NonogramAnalytics>(board, persistence.get(), package, campaign);
    const std::string second = NonogramAnalytics::NewGuid();
    analytics->SendGameStartedAnalytics(second, true);

    const auto events = Events();
    // Positions 0 and 1 are the finished pair of the abandoned attempt, 2 and 3 the started pair
    // of the new one.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(Get(events[0], "did_quit"), AnalyticsParameter("did_quit", true));
    // Each attempt keeps its own id: the finished event carries the old one and the later started
    // event the new one.
    EXPECT_EQ(Get(events[1], "game_activity_id"), AnalyticsParameter("game_activity_id", "guid-a"));
    EXPECT_EQ(Get(events[1], "suspended_activity_count"), AnalyticsParameter("suspended_activity_count", 0));
    EXPECT_EQ(Get(events[2], "is_restart"), AnalyticsParameter("is_restart", true));
    EXPECT_EQ(Get(events[2], "attempt"), AnalyticsParameter("attempt", 2));
    EXPECT_EQ(Get(events[3], "game_activity_id"), AnalyticsParameter("game_activity_id", second));
    // The attempt number in the default event and the started count in the Amplitude event must
    // agree after the restart.
    EXPECT_EQ(Get(events[3], "level_started_count"), AnalyticsParameter("level_started_count", 2));
    // The usual text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(second.size(), 36u);
    EXPECT_NE(second, NonogramAnalytics::NewGuid());
    // The first two groups take 8 and 4 characters and a hyphen follows each, so index 14 is the
    // first character of the third group, where the version digit stands.
    EXPECT_EQ(second[14], '4') << "a random GUID's version";
}

// The package's start is registered by a first-attempt win of its first level only; a skipped
// tutorial is reported at the end.
TEST_F(NonogramAnalyticsTest, AFirstAttemptWinOfThePackagesFirstLevelRegistersItsStart) {
    // The right level but the second attempt, so the win below must not register a start.
    StoreRows("levelId_21", 2, false, LevelProgressDao::NoRecordTime);
    Open("Hard", "levelId_21");
    Win(0);
    EXPECT_FALSE(StoredStart("Hard")) << "a win on the second attempt";
    persistence.reset();

    // Writes the level back to a first attempt that is not completed; otherwise the win above
    // would still count.
    StoreRows("levelId_21", 1, false, LevelProgressDao::NoRecordTime);
    Open("Hard", "levelId_21");
    // Sent after Open, because the analytics object that has to report the skip is only built
    // there.
    dispatcher->Dispatch(Quintara::Nonogram::SkippedTutorialSignal());
    // Leaves the finished pair of the win below as the only events, so index 0 is the event for
    // the default platforms.
    recorder->Clear();
    Win(0);
    // Equality holds because the local clock is fixed at now and the start is stored as ticks of
    // that same clock.
    EXPECT_EQ(StoredStart("Hard"), KVKit::DateTimeTicks::ToTicks(now));
    EXPECT_EQ(Get(Events()[0], "did_skip_tutorial"), AnalyticsParameter("did_skip_tutorial", true));
}

// Where the package stands in the campaign the level counts for. A package outside its campaign,
// and a campaign type without a position digit, send the missing text rather than failing the
// level's end; a surprise level counts for the campaign that owns its package.
TEST_F(NonogramAnalyticsTest, ThePackagePositionIsMissingRatherThanFailingWhenItCannotBeKnown) {
    using Quintara::Campaign::CampaignType;
    // The stubs stand in for campaigns of other types. The surprise one is given no package lists,
    // so a position reported for it can only come from the package's own campaign.
    auto surprise = std::make_shared<Quintara::Campaign::Testing::CampaignProgressionStub>();
    surprise->type = CampaignType::Surprise;
    auto expert = std::make_shared<Quintara::Campaign::Testing::CampaignProgressionStub>();
    expert->type = CampaignType::Expert;
    // Shares the classic configuration, so Silver has the same index 1 in both campaigns, and only
    // the leading digit differs: 101 for classic and 201 for expert.
    expert->config = resources->config;
    // This package is in no campaign's lists and has no levels of its own, so neither its position
    // nor its level's index can be found.
    auto stray = std::make_shared<Quintara::Campaign::PackageResourcesProvider>();
    stray->Id = "Stray";
    struct Case {
        const char* name;
        std::shared_ptr<Quintara::Campaign::ICampaignProgression> campaign;
        std::string packageId;  // empty: the stray package, owned by no campaign
        std::optional<std::string> position;
        const char* userProperty;
        bool random;
    };
    // The first digit of the position tells the kind of list and the last two the index: 002 is
    // the classic path, 101 the classic extras, 201 expert. In the user property an index of -1
    // turns into 0, as in 0|Stray|32|0.
    const Case cases[] = {
        {"a path package", campaign, "Hard", "002", "3|Hard|26|6", false},
        {"an extra package", campaign, "Silver", "101", "2|Silver|32|2", false},
        {"an expert campaign", expert, "Silver", "201", "2|Silver|32|2", false},
        {"a surprise level: the package's own campaign", surprise, "Silver", "101", "2|Silver|32|2", true},
        {"a surprise level of a package without a campaign", surprise, "", std::nullopt, "0|Stray|32|0", true},
        {"a package outside its campaign", campaign, "", std::nullopt, "0|Stray|32|0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        const bool inSilver = c.packageId == "Silver";
        // The package is taken from the classic campaign even when the case reports for another
        // campaign.
        auto levelPackage = c.packageId.empty() ? stray : campaign->GetPackageResourcesProvider(c.packageId);
        const std::string levelId = c.packageId == "Hard" ? "levelId_26" : "levelId_32";
        // The stray package cannot select a level by id because it holds none, so it borrows the
        // configuration of Silver's second level, levelId_32.
        if (c.packageId.empty())
            stray->CurrentLevelConfig = campaign->GetPackageResourcesProvider("Silver")->LevelConfigs()[1];
        else
            levelPackage->SetCurrentLevel(levelId);
        persistence = std::make_shared<NonogramBoardPersistence>(levelPackage->CurrentLevelConfig, true);
        board = persistence->LoadOrCreate();
        // A local object instead of the fixture's member, so it is gone at the end of each round,
        // after the persistence it points to has been reset.
        NonogramAnalytics levelAnalytics(board, persistence.get(), levelPackage, c.campaign);
        EXPECT_EQ(levelAnalytics.GetPackPosition(), c.position);
        levelAnalytics.SetGameLevelUserProperty();
        levelAnalytics.SendGameStartedAnalytics("guid", false);
        levelAnalytics.SendGameFinishedAnalytics(Quintara::Nonogram::NonogramGameMode::Default, "guid", 0, {}, 0, 0,
                                                 false, false, false);
        const auto events = Events();
        // The started pair is at 0 and 1 and the finished pair at 2 and 3; every campaign here,
        // even one without a position, must send all four.
        ASSERT_EQ(events.size(), 4u);
        // An empty position builds the same parameter the sender is expected to produce, so one
        // comparison serves both known and missing positions.
        const AnalyticsParameter sent("pack_order", c.position);
        EXPECT_EQ(Get(events[0], "pack_order"), sent);
        // The same position goes by the name pack_number in the finished event and pack_order in
        // the started one.
        EXPECT_EQ(Get(events[2], "pack_number"), AnalyticsParameter("pack_number", c.position));
        EXPECT_EQ(Get(events[0], "is_random"), AnalyticsParameter("is_random", c.random));
        // Silver is an extra package and reported as VIP, whichever campaign the level counts for.
        EXPECT_EQ(Get(events[1], "is_vip"), AnalyticsParameter("is_vip", inSilver));
        // The recorder was cleared for this case and the level property is set first, so it is the
        // first one recorded.
        EXPECT_EQ(recorder->OfKind(AnalyticsRecorder::Kind::UserProperty).front().value, c.userProperty);
        // The index is padded to three digits, and a level that its package does not hold gives -1
        // as -001. levelId_32 is at index 1 and levelId_26 at index 5.
        EXPECT_EQ(Get(events[0], "level_order"), AnalyticsParameter("level_order", c.packageId.empty() ? "-001"
                                                                                   : inSilver          ? "001"
                                                                                                       : "005"));
        persistence.reset();
    }
}

// A daily campaign whose path is Hard then Silver (February 2017) and whose level of today is
// the one named.
class DailyStub : public Quintara::Campaign::Testing::CampaignProgressionStub,
                  public Quintara::Campaign::IDailyCampaignProgression {
public:
    using LevelPtr = std::shared_ptr<const Quintara::Nonogram::BaseLevelConfig>;
    using PackagePtr = std::shared_ptr<Quintara::Campaign::PackageResourcesProvider>;
    using CampaignProgressionStub::GetPackageResourcesProvider;
    using CampaignProgressionStub::GoToLevelSelectScene;
    // The lookups by month and by date return nothing; the test hands its package directly to the
    // analytics object.
    PackagePtr GetPackageResourcesProvider(int, int) const override { return nullptr; }
    PackagePtr GetPackageResourcesProvider(const KVKit::DateTime&) const override { return nullptr; }
    int GetCompletedLevelsCount() const override { return 0; }
    int GetTotalLevelsCount() const override { return 0; }
    // A coroutine that finishes at once, because no test here moves to another scene.
    KVKit::Task<void> GoToLevelScene(const KVKit::DateTime&) override { co_return; }
    void GoToLevelSelectScene(const KVKit::DateTime&) override {}
    // Returns the chosen level whatever the date, and the check beside it compares only the day of
    // the month. The check is non-fatal, as it has to be in a function that returns a value.
    LevelPtr GetLevelConfigOfDateTime(const KVKit::DateTime& date) const override {
        EXPECT_EQ(date.Day, Now().Day) << "asked for today's level";
        return today;
    }
    Quintara::Campaign::DailyLevelPurchase BuyDailyLevel(const KVKit::DateTime&, bool) override { return {}; }
    int GetDailyLevelPrice() const override { return 0; }
    // A fixed day, so the result does not depend on when the test runs.
    KVKit::DateTime Now() const override {
        KVKit::DateTime date;
        date.Year = 2017;
        date.Month = 2;
        date.Day = 2;
        return date;
    }
    Quintara::Campaign::DailyMonthProgress GetMonthProgress(const KVKit::DateTime&) const override { return {}; }
    // Set by the test before each round; comparing it with the open level decides
    // is_current_daily.
    LevelPtr today;
};

// A daily level: its calendar date, the daily position digit, and whether it is today's level as
// the daily campaign answers.
TEST_F(NonogramAnalyticsTest, ADailyLevelReportsItsDateAndWhetherItIsTodaysLevel) {
    auto daily = std::make_shared<DailyStub>();
    // The type gives the leading digit 3 in the expected position and the track type Daily.
    daily->type = Quintara::Campaign::CampaignType::Daily;
    daily->config = std::make_shared<Quintara::Content::CampaignConfig>();
    // In this campaign Silver is part of the path, at index 1, which gives 301.
    daily->config->CampaignPackageIds = {"Hard", "Silver"};
    auto silver = campaign->GetPackageResourcesProvider("Silver");
    silver->SetCurrentLevel("levelId_32");
    persistence = std::make_shared<NonogramBoardPersistence>(silver->CurrentLevelConfig, true);
    board = persistence->LoadOrCreate();
    // The number is both the index of the level made today's and the expected flag. With 1 it is
    // levelId_32, the level that is open; with 0 it is levelId_31, so the open level is not
    // today's.
    for (int today : {1, 0}) {
        SCOPED_TRACE(today);
        recorder->Clear();
        daily->today = silver->LevelConfigs()[today];
        NonogramAnalytics levelAnalytics(board, persistence.get(), silver, daily);
        levelAnalytics.SendGameStartedAnalytics("guid", false);
        levelAnalytics.SendGameFinishedAnalytics(Quintara::Nonogram::NonogramGameMode::Default, "guid", 0, {}, 0, 0,
                                                 false, false, false);
        const auto events = Events();
        ASSERT_EQ(events.size(), 4u);
        // The date belongs to the open level and stays the same in both rounds, although the level
        // of today changes.
        EXPECT_EQ(Get(events[0], "daily_isDaily"), AnalyticsParameter("daily_isDaily", "2017-02-02"));
        EXPECT_EQ(Get(events[0], "pack_order"), AnalyticsParameter("pack_order", "301"));
        EXPECT_EQ(Get(events[1], "is_current_daily"), AnalyticsParameter("is_current_daily", today));
        EXPECT_EQ(Get(events[1], "track_type"), AnalyticsParameter("track_type", "Daily"));
        EXPECT_EQ(Get(events[2], "daily_isDaily"), AnalyticsParameter("daily_isDaily", "2017-02-02"));
        // The finished event must give the same answer as the started one, since today's level
        // does not change between them.
        EXPECT_EQ(Get(events[3], "is_current_daily"), AnalyticsParameter("is_current_daily", today));
    }
}

}  // namespace
