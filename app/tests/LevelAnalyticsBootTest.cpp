// End to end: the analytics records and the play statistics of a level won with the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "economy/NonogramRewardLib.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/util/TextFormat.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::MouseDrag;
using BootHarness::QueryRow;
using BootHarness::Solve;
using BootHarness::WaitForLevel;
using BootHarness::WatchedBoot;

// The value of a recorded parameter as text: the text, or the number as the facade's log prints it.
std::string ValueOf(const Quintara::Analytics::AnalyticsRecorder::Record& record, const std::string& key) {
    // The first parameter with the key wins. A text is returned as it is and a number goes through
    // the "{0}" format, so the tests below can compare both kinds as strings.
    for (const auto& p : record.parameters)
        if (p.parameterKey == key) return p.Text() ? *p.Text() : KVKit::TextFormat::Format("{0}", *p.Number());
    // A missing key gives a visible marker instead of an exception, so a comparison with an
    // expected value fails and prints it.
    return "<none>";
}

// A level of a non-tutorial package played to its win with the mouse, one cell crossed on the way:
// the level's records as the analytics facade was handed them, then the statistics row in the game
// database and the records' preferences in the framework database, read after the run.
TEST(BootTest, WinningTheFirstLevelOfEasyRecordsItsLevelEventsAndItsPlayStatistics) {
    using Quintara::Analytics::AnalyticsRecorder;
    using Quintara::Campaign::IClassicCampaignProgression;
    using Quintara::ServiceLocator::GameServices;
    // Declared outside the run because both databases in this folder are opened again after
    // WatchedBoot has returned.
    Engine::Testing::TempDir data;
    // Shared with the analytics facade during the run; the test's own reference keeps the records
    // readable after the facade has let go of it.
    auto recorder = std::make_shared<AnalyticsRecorder>();
    // These are filled in while the game runs, from the package and level themselves, and serve as
    // expected values afterwards.
    std::string dlc;
    int picture = 0, reward = 0;
    WatchedBoot(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        // A failed ASSERT in this lambda leaves only the lambda, not the test. The code after the
        // run still executes, and the check of the event names stops it when too few were
        // recorded.
        ASSERT_TRUE(classic);
        auto easy = classic->GetPackageResourcesProvider("Easy");
        ASSERT_TRUE(easy && easy->PackageConfig() && !easy->PackageConfig()->DependentAssetBundles.empty());
        dlc = easy->PackageConfig()->DependentAssetBundles.front();
        auto loadPack = easy->LoadPack();
        ASSERT_TRUE(runtime.RunUntil([&] { return loadPack.IsCompleted(); }, 240));
        // Installed before the level is opened, so that its start events are caught, and after the
        // boot and the package load, whose records would otherwise be mixed in.
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        auto open = easy->GoToLevelScene(easy->LevelConfigs().front()->Id, classic);
        // Waits for this level's id, not just for any running board, because the boot has already
        // opened a level of its own. The parts come back even when the wait runs out, hence the
        // check that follows.
        auto parts = WaitForLevel(runtime, "levelId_6");
        ASSERT_TRUE(parts.screen && parts.screen->Board());
        const auto& level = *parts.screen->Board()->LevelConfig();
        reward = Quintara::Economy::NonogramRewardLib::GetLevelReward(level.CellCount());
        // Finds the first cell, row by row from the top index, that the solution leaves unpainted.
        // Crossing such a cell agrees with the picture, so the win can still report 0 mistakes.
        // Both loop conditions test the result, which ends the search at the first hit.
        std::optional<std::pair<int, int>> empty;
        for (int y = 0; y < level.Height() && !empty; ++y)
            for (int x = 0; x < level.Width() && !empty; ++x) {
                if (!level.Solution.Get(x, y)) empty = std::make_pair(x, y);
            }
        // Each painted cell adds 1 and each empty one 0; the sum is what the events should give as
        // objective and as painted tiles.
        for (bool painted : level.Solution.values) picture += painted;
        // A picture with every cell painted would leave nothing to cross, and the dereference
        // below needs a value.
        ASSERT_TRUE(empty);

        Engine::Testing::StepFrames(runtime, 2 * 60);
        // The drag starts and ends on the same cell, so it is a plain click: move, press and
        // release, with no step between. The pencil must be selected again before Solve, which
        // only drags and paints with whatever tool is active.
        parts.screen->SetSelectedTool(Quintara::Nonogram::NonogramToolButtons::Cross);
        MouseDrag(runtime, ui, parts, *empty, *empty);
        parts.screen->SetSelectedTool(Quintara::Nonogram::NonogramToolButtons::Pencil);
        Solve(runtime, ui, parts);
        ASSERT_TRUE(parts.screen->LevelFinished()) << "the level was not won";
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the framework database's save delays
        // Detached while the game still runs, so that records made during the shutdown do not
        // reach the list checked below.
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
    });

    // The level's records and the statistics' events; the screen and the coins' records aside.
    std::vector<AnalyticsRecorder::Record> events;
    std::vector<std::string> names;
    // A record is kept when its name starts with either prefix or contains "_cross_used"; rfind
    // with position 0 matches only at the start. The latter two kinds are not expected, but
    // letting them through makes a stray one fail the list comparison.
    for (const auto& e : recorder->OfKind(AnalyticsRecorder::Kind::Event)) {
        if (e.name.rfind("game_level_", 0) != 0 && e.name.rfind("consecutive_activity_", 0) != 0 &&
            e.name.find("_cross_used") == std::string::npos)
            continue;
        events.push_back(e);
        // The suffix marks records addressed to Amplitude alone, which tells apart two events of
        // the same name. Names and events are filled together, so an index means the same record
        // in both.
        names.push_back(e.name + (e.platforms == std::vector<std::string>{"Amplitude"} ? " A" : ""));
    }
    // Checks number and order at once. It has to be fatal, since events 0 to 3 are indexed from
    // here on.
    ASSERT_EQ(names, (std::vector<std::string>{"game_level_started", "game_level_started A", "game_level_finished",
                                               "game_level_finished A"}))
        << "the install's first day was reported when the boot opened its first level, before";
    const auto& started = events[0];
    EXPECT_EQ(ValueOf(started, "level_order"), "000");
    EXPECT_EQ(ValueOf(started, "pack_order"), "001");
    EXPECT_EQ(ValueOf(started, "pack_name"), "Easy");
    EXPECT_EQ(ValueOf(started, "attempt"), "1");
    EXPECT_EQ(ValueOf(started, "is_first_time"), "1");
    EXPECT_EQ(ValueOf(started, "tile_objective"), std::to_string(picture));
    const auto& finished = events[2];
    // The key is printed with a failure, as all rows of the table share one assertion.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"game_level_id", "000"},
                                                          {"pack_number", "001"},
                                                          {"game_level_type", "Easy"},
                                                          {"game_level_uid", "levelId_6"},
                                                          {"attempt", "1"},
                                                          {"dlc_id", dlc},
                                                          {"did_win", "1"},
                                                          {"is_new_best", "1"},
                                                          {"is_first_time", "1"},
                                                          {"did_quit", "0"},
                                                          {"x_used", "1"},
                                                          {"x_total", "1"},
                                                          {"painted_tiles", std::to_string(picture)},
                                                          {"painted_total", std::to_string(picture)},
                                                          {"tile_objective", std::to_string(picture)},
                                                          {"mistakes", "0"},
                                                          {"skipped_level", "0"},
                                                          {"nonogram_game_mode", "Default"}})
        EXPECT_EQ(ValueOf(finished, key), value) << key;
    // The time varies from run to run, so only its sign is checked.
    EXPECT_GT(std::stod(ValueOf(finished, "seconds_used")), 0.0);
    const auto& product = events[3];
    // This record carries plain numbers where the other finish event has padded ones: the package
    // order is "1" here and "001" there.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"pack_name", "Easy"},
                                                          {"pack_order", "1"},
                                                          {"level_name", "6"},
                                                          {"level_order", "100"},
                                                          {"level_order_in_pack", "0"},
                                                          {"level_started_count", "1"},
                                                          {"level_finished_count", "1"},
                                                          {"is_first_time_in_progression", "1"},
                                                          {"track_type", "Classic"},
                                                          {"is_last_in_pack", "0"},
                                                          {"softcurrency_earned", std::to_string(reward)},
                                                          {"inserted_xtile_count", "1"},
                                                          {"level_cleared_count", "0"}})
        EXPECT_EQ(ValueOf(product, key), value) << key;
    EXPECT_EQ(ValueOf(product, "game_activity_id"), ValueOf(events[1], "game_activity_id"));
    EXPECT_EQ(ValueOf(product, "game_activity_id").size(), 36u);

    const auto statistics = QueryRow(
        data.Path() / "GamePersistence.db",
        "SELECT Id, CrossUsageCounter, FirstGameDateTimespan, LastConsecutiveDayLogged FROM NonogramStatisticsDao");
    // Fatal because the four columns are indexed below; an absent row would give no values to
    // read.
    ASSERT_EQ(statistics.size(), 4u) << "the statistics row is stored";
    EXPECT_EQ(statistics[0], "1");
    EXPECT_EQ(statistics[1], "1") << "the one crossed cell";
    EXPECT_GT(std::stoll(statistics[2]), 1'700'000'000);
    // A difference of 0 or 1 passes, so the two values need not be identical; 2 would fail.
    EXPECT_LE(std::stoll(statistics[3]) - std::stoll(statistics[2]), 1) << "day 0 reported at the first opening";
    const fs::path framework = data.Path() / "KVDatabase.db";
    EXPECT_EQ(QueryRow(framework, "SELECT data FROM KVUserPrefs WHERE id = 'levelId_6_LevelFinishedCount'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(QueryRow(framework, "SELECT data FROM KVUserPrefs WHERE id = 'MaxLevelOrderPlayedKey'"),
              (std::vector<std::string>{"1"}));
    // The stored value is a date that the test cannot predict, so the row is counted instead.
    // COUNT always yields a row, and a missing key would show as "0".
    EXPECT_EQ(QueryRow(framework, "SELECT COUNT(*) FROM KVUserPrefs WHERE id = 'PackEasyStartedDateTime'"),
              (std::vector<std::string>{"1"}))
        << "a first-attempt win of the package's first level registers its start";
}

}  // namespace
