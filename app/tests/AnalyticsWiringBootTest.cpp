// End to end: the analytics the running game sends for its start-up, its campaigns' counters and
// its menu bar, read from the facade's recorder on the real boot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "analytics/senders/AmplitudeAnalytics.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/CampaignConfig.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "framework/util/TextFormat.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/menubar/UIMainMenuButton.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::Analytics::AnalyticsRecorder;
using Kind = AnalyticsRecorder::Kind;
using Quintara::ServiceLocator::GameServices;

// A record's value as text: a property's value, or an event's parameter.
std::optional<std::string> ValueOf(const AnalyticsRecorder::Record& record, const std::string& parameter) {
    if (parameter.empty()) return record.value;
    for (const auto& p : record.parameters)
        if (p.parameterKey == parameter) return p.Text() ? *p.Text() : KVKit::TextFormat::Format("{0}", *p.Number());
    return std::nullopt;
}

// The values a name was sent with, in order, among the records [from, to).
std::vector<std::string> Sent(const AnalyticsRecorder& recorder, Kind kind, const std::string& name,
                              const std::string& parameter, size_t from, size_t to) {
    std::vector<std::string> values;
    const auto& records = recorder.Records();
    for (size_t i = from; i < std::min(to, records.size()); ++i)
        if (records[i].kind == kind && records[i].name == name)
            values.push_back(ValueOf(records[i], parameter).value_or("<none>"));
    return values;
}

}  // namespace

// A new player's start reports the progression version and the campaigns' counters; a first win
// of a level reports the counters again with the win counted; two uses of the menu bar's event
// button count the clicks. Each row names what the recorder holds for one name.
TEST(AnalyticsWiringBootTest, TheStartUpTheCampaignCountersAndTheEventButtonAreReported) {
    Engine::Testing::TempDir data;
    auto recorder = std::make_shared<AnalyticsRecorder>();
    BootHarness::BootOptions options;
    options.title = "analytics-wiring";
    options.before = [recorder] { Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder); };
    std::string version;
    size_t atStart = 0, afterWin = 0;
    std::string attempts;
    std::vector<std::string> amplitude;
    bool won = false;
    BootHarness::Boot(data.Path(), options, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
        ASSERT_TRUE(classic && classic->CampaignConfig());
        version = std::to_string(classic->CampaignConfig()->ProgressionVersion);
        atStart = recorder->Records().size();
        for (const auto& r : recorder->Records())
            if (r.name == "progression_config_id" || r.name == "crowns_number" || r.name == "total_levels_finished")
                amplitude.push_back(r.name + (r.platforms == Quintara::Analytics::AmplitudeAnalytics::PLATFORM()
                                                  ? " amplitude"
                                                  : " everywhere"));

        const auto easy = BootHarness::LoadClassicPackage(runtime, "Easy");
        ASSERT_TRUE(easy.package);
        auto open = easy.package->GoToLevelScene(easy.package->LevelConfigs().front()->Id, easy.campaign);
        auto parts = BootHarness::WaitForLevel(runtime, easy.package->LevelConfigs().front()->Id);
        ASSERT_TRUE(parts.screen);
        BootHarness::Solve(runtime, ui, parts);
        won = parts.screen->LevelFinished();
        Engine::Testing::StepFrames(runtime, 30);
        afterWin = recorder->Records().size();
        if (auto database = GameServices::GetService<Quintara::Persistence::IDatabase>())
            attempts = std::to_string(Quintara::Persistence::LevelProgressDao::GetTotalLevelAttempts(*database));

        classic->GoToCampaignScene(nullptr);
        ASSERT_TRUE(runtime.RunUntil(BootHarness::MapArrived, 900));
        for (int click = 0; click < 2; ++click) {
            auto* event = BootHarness::BarButton("Event");
            ASSERT_TRUE(event);
            event->OnMenuButtonClick();
            runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("MapEvent"); }, 300);
            Engine::Testing::StepFrames(runtime, 10);
            classic->GoToCampaignScene(nullptr);  // back, so the button is not the selected one
            ASSERT_TRUE(runtime.RunUntil(BootHarness::MapArrived, 900));
        }
    });
    ASSERT_TRUE(won);

    // The start, the first win, the map and its event button: each row's records lie in one of them.
    const size_t end = recorder->Records().size();
    struct Row {
        Kind kind;
        std::string name, parameter;
        size_t from, to;
        std::vector<std::string> values;
    };
    const std::vector<Row> rows = {
        {Kind::UserProperty, "progression_config_id", "", 0, atStart, {version}},
        {Kind::UserProperty, "crowns_number", "", 0, atStart, {"0"}},
        {Kind::UserProperty, "total_levels_finished", "", 0, atStart, {"0"}},
        {Kind::UserProperty, "crowns_number", "", atStart, afterWin, {"0"}},
        {Kind::UserProperty, "total_levels_finished", "", atStart, afterWin, {attempts}},
        {Kind::Event, "event_screen_button_clicked", "count_clicks", afterWin, end, {"1", "2"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Sent(*recorder, row.kind, row.name, row.parameter, row.from, row.to), row.values)
            << row.name << " in records " << row.from << " to " << row.to;
    EXPECT_NE(attempts, "0");
    ASSERT_FALSE(amplitude.empty());
    for (const auto& sent : amplitude)
        EXPECT_NE(sent.find(" amplitude"), std::string::npos) << sent << ": a product-analytics property";
}
