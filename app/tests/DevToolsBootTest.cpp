// End to end: the developer panels of a debug build over the real boot, and none in a release build.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/devtools/DlcDownloaderQATools.h"
#include "app/devtools/LocalNotificationsQATools.h"
#include "app/devtools/NonogramStatisticsQATools.h"
#include "app/devtools/QAPanelsTool.h"
#include "app/devtools/SoftCurrencyQATools.h"
#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "framework/debug/DebugOverlay.h"
#include "framework/debug/KVDebugTools.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/testsupport/NotificationTestSupport.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "puzzle/endscreen/NonogramEndGame.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::QATools::QAPanelsTool;

// The game's frames through the debug overlay, as main() draws a debug build: the boot harness
// builds it from the window options and draws through it; tests drive the panels' pointer.
class PanelsRenderer : public Engine::IRenderer {
public:
    explicit PanelsRenderer(const Engine::SdlRendererOptions& options) : inner(options), overlay(inner) {
        overlay.inputOverride = [this](ImGuiIO& io) {
            io.MousePos = mouse;
            io.MouseDown[0] = mouseDown;
        };
    }
    int Width() const override { return overlay.Width(); }
    int Height() const override { return overlay.Height(); }
    void BeginFrame(Engine::Color c) override { overlay.BeginFrame(c); }
    void FillRect(const Engine::ScreenRect& r, Engine::Color c) override { overlay.FillRect(r, c); }
    void DrawText(std::string_view t, const Engine::ScreenRect& b, const Engine::TextStyle& s) override {
        overlay.DrawText(t, b, s);
    }
    void DrawTexture(const Engine::Texture& t, const Engine::ScreenRect& s, const Engine::ScreenRect& d,
                     Engine::Color c) override {
        overlay.DrawTexture(t, s, d, c);
    }
    void SetClipRect(const std::optional<Engine::ScreenRect>& clip) override { overlay.SetClipRect(clip); }
    float MeasureText(std::string_view t, const fs::path& f, int p) override { return overlay.MeasureText(t, f, p); }
    float LineHeight(const fs::path& f, int p) override { return overlay.LineHeight(f, p); }
    void EndFrame() override { overlay.EndFrame(); }
    Engine::PixelBuffer ReadPixels() override { return overlay.ReadPixels(); }
    void RequestScreenshot(const fs::path& file) override { overlay.RequestScreenshot(file); }
    bool ScreenshotWritten() const override { return overlay.ScreenshotWritten(); }
    bool ScreenshotPending() const override { return overlay.ScreenshotPending(); }
    bool WantsEveryFrame() const override { return overlay.WantsEveryFrame(); }

    Engine::SdlRenderer inner;
    KVKit::DebugOverlay overlay;
    ImVec2 mouse{-1, -1};
    bool mouseDown = false;
};

PanelsRenderer& Panels() { return *dynamic_cast<PanelsRenderer*>(BootHarness::currentRenderer); }

// A tap of the panels' pointer on a control the host drew in the last frame.
void Tap(Engine::Runtime& runtime, const std::string& control) {
    auto* host = QAPanelsTool::Instance();
    ASSERT_TRUE(host);
    const auto rect = host->ControlRect(control);
    ASSERT_TRUE(rect) << control << " was not drawn";
    auto& panels = Panels();
    panels.mouse = ImVec2(((*rect)[0] + (*rect)[2]) / 2, ((*rect)[1] + (*rect)[3]) / 2);
    panels.mouseDown = false;
    runtime.Step(Engine::Testing::kFrame);
    panels.mouseDown = true;
    runtime.Step(Engine::Testing::kFrame);
    panels.mouseDown = false;
    runtime.Step(Engine::Testing::kFrame);
    panels.mouse = ImVec2(-1, -1);
    runtime.Step(Engine::Testing::kFrame);
}

// Switches the host to the tool of that tab name, as its tab would (the strip scrolls when the
// tabs do not fit).
void ShowTab(Engine::Runtime& runtime, const std::string& name) {
    auto* host = QAPanelsTool::Instance();
    ASSERT_TRUE(host);
    for (int i = 0; i < static_cast<int>(host->Tools().size()); ++i)
        if (host->Tools()[i]->Name() == name) host->ShowTool(i);
    runtime.Step(Engine::Testing::kFrame);
    runtime.Step(Engine::Testing::kFrame);
}

// A frame of the game with its panels, saved as out/<name>.png.
void Shoot(Engine::Runtime& runtime, const fs::path& file) {
    Panels().RequestScreenshot(file);
    runtime.Step(Engine::Testing::kFrame);
    runtime.Step(Engine::Testing::kFrame);
    EXPECT_TRUE(Panels().ScreenshotWritten()) << file;
}

fs::path ShotFolder(const fs::path& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? fs::path(shots) : fallback;
}

}  // namespace

// A debug build: the level panel wins the level, the coins panel adds coins and the end screen's
// counter counts to them, the download
// panel lists the downloader's packages with their states, and the notification panel sends its
// test notification to the recording plugin. The coins are read back from the framework's database.
TEST(DevToolsBootTest, DebugBuildPanelsAddCoinsListTheDownloadsAndSendATestNotification) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    KVKit::Testing::RecordingNotifications notifications;
    int coinsBefore = -1, coinsAfter = -1, counterAfter = -1;
    std::vector<std::string> rows;
    BootHarness::Boot<PanelsRenderer>(
        data.Path(), {.title = "devtools"}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
            ASSERT_TRUE(QAPanelsTool::IsInstalled()) << "a debug build has the panels";
            auto* host = QAPanelsTool::Instance();
            runtime.Step(Engine::Testing::kFrame);
            Shoot(runtime, out / "devtools-coins-start.png");

            // The level panel wins the level; the end screen shows the coin counter.
            Tap(runtime, "Tab/Level");
            Tap(runtime, "Level/ForceComplete");
            ASSERT_TRUE(
                runtime.RunUntil([] { return Engine::FindObjectOfType<Quintara::Nonogram::NonogramEndGame>(); }, 300))
                << "the level panel did not end the level";
            Engine::Testing::StepFrames(runtime, 600);  // the end screen's reward has counted in
            Tap(runtime, "Tab/Coins");
            coinsBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
            host->Find<Quintara::QATools::SoftCurrencyQATools>()->amount.Set("250");
            Tap(runtime, "Coins/Add");
            coinsAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
            Engine::Testing::StepFrames(runtime, 60);  // the counter counts up over 0.6 s
            for (auto* counter : Engine::FindObjectsOfType<Quintara::Currency::CurrencyHolderGraphics>())
                if (counter->IsActiveAndEnabled()) counterAfter = counter->CurrentValue();
            Shoot(runtime, out / "devtools-coins-added.png");

            Tap(runtime, "Tab/Downloads");
            Engine::Testing::StepFrames(runtime, 70);  // one refresh of the panel
            for (const auto& row : host->Find<Quintara::QATools::DlcDownloaderQATools>()->Reports)
                rows.push_back(row->Name + ":" + row->Status);
            Shoot(runtime, out / "devtools-downloads.png");

            // The notification system exists once the panel makes it.
            notifications.Configure();
            Tap(runtime, "Tab/Notifications");
            Tap(runtime, "Notifications/Trigger");
            Shoot(runtime, out / "devtools-notifications.png");
        });
    EXPECT_EQ(coinsAfter, coinsBefore + 250);
    EXPECT_EQ(counterAfter, coinsAfter) << "the end screen's coin counter shows the new balance";
    EXPECT_FALSE(rows.empty()) << "the downloader reported on the start-up's packages";
    for (const auto& row : rows) EXPECT_NE(row.find(':'), row.size() - 1) << row;
    ASSERT_EQ(notifications.plugin->scheduled.size(), 1u);
    EXPECT_EQ(notifications.plugin->scheduled[0].id, 0);
    EXPECT_EQ(notifications.plugin->scheduled[0].title, "DummyTitle");
    EXPECT_EQ(notifications.plugin->scheduled[0].message, "DummyMessage");
    EXPECT_EQ(notifications.plugin->scheduled[0].delayMs, 10000);
}

// The map panel's almost-complete leaves a package's last level open and its erase opens them all,
// each time opening the map; the statistics panel stores the cross-usage counter it is given. Both
// are read back from the game database after the boot.
TEST(DevToolsBootTest, TheMapPanelSetsAPackagesLevelsAndTheStatisticsPanelItsCounter) {
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures.Path());
    std::vector<std::string> levels;
    int completedAfterAlmost = -1, completedAfterErase = -1;
    bool lastOpenAfterAlmost = false, mapAfterAlmost = false;
    std::string label;
    BootHarness::Boot<PanelsRenderer>(
        data.Path(), {.title = "devtools-map"}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
            auto classic =
                Quintara::ServiceLocator::GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            ASSERT_TRUE(classic);
            auto easy = classic->GetPackageResourcesProvider("Easy");
            ASSERT_TRUE(easy && easy->PackageConfig());
            levels = easy->PackageConfig()->LevelIds;
            const fs::path game = data / "GamePersistence.db";
            auto completed = [&] {
                int count = 0;
                for (const auto& id : levels)
                    count += BootHarness::QueryRow(game, "SELECT Completed FROM LevelProgressDao WHERE Id = '" + id +
                                                             "'") == std::vector<std::string>{"1"};
                return count;
            };
            ShowTab(runtime, "Map");
            Shoot(runtime, out / "devtools-map.png");
            Tap(runtime, "Map/Easy/AlmostComplete");
            // The map once built (one left mid-start would be torn down by the next load).
            mapAfterAlmost = runtime.RunUntil(BootHarness::MapArrived, 900);
            completedAfterAlmost = completed();
            lastOpenAfterAlmost = BootHarness::QueryRow(game, "SELECT Completed FROM LevelProgressDao WHERE Id = '" +
                                                                  levels.back() + "'") == std::vector<std::string>{"0"};
            Engine::Testing::StepFrames(runtime, 30);
            Tap(runtime, "Map/Easy/Erase");
            Engine::Testing::StepFrames(runtime, 5);
            runtime.RunUntil(BootHarness::MapArrived, 900);
            completedAfterErase = completed();

            ShowTab(runtime, "Statistics");
            QAPanelsTool::Instance()->Find<Quintara::QATools::NonogramStatisticsQATools>()->input.Set("7");
            Tap(runtime, "Statistics/Save");
            label = QAPanelsTool::Instance()->Find<Quintara::QATools::NonogramStatisticsQATools>()->valueLabel;
            Shoot(runtime, out / "devtools-statistics.png");
        });
    ASSERT_GT(levels.size(), 1u);
    EXPECT_TRUE(mapAfterAlmost);
    EXPECT_EQ(completedAfterAlmost, static_cast<int>(levels.size()) - 1);
    EXPECT_TRUE(lastOpenAfterAlmost);
    EXPECT_EQ(completedAfterErase, 0);
    EXPECT_EQ(label, "007");
    EXPECT_EQ(BootHarness::QueryRow(data / "GamePersistence.db", "SELECT CrossUsageCounter FROM NonogramStatisticsDao"),
              std::vector<std::string>{"7"});
}

// A release build configuration shows neither the debug canvas nor any developer panel.
TEST(DevToolsBootTest, AReleaseBuildHasNoPanels) {
    Engine::Testing::TempDir data, assets;
    fs::copy(QUINTARA_TEST_ASSETS, assets.Path(), fs::copy_options::recursive);
    const fs::path config = assets / "resources" / "BuildConfig.json";
    nlohmann::json json;
    std::ifstream(config) >> json;
    json["isRelease"] = true;
    json["debugTools"] = false;
    std::ofstream(config) << json.dump(2);
    bool installed = true, canvas = true;
    std::size_t panels = 1;
    BootHarness::Boot(data.Path(), {.assets = assets.Path(), .title = "release"},
                      [&](Engine::Runtime& runtime, Engine::UiSystem&) {
                          runtime.Step(Engine::Testing::kFrame);
                          installed = QAPanelsTool::IsInstalled();
                          canvas = KVKit::KVDebugTools::kvCanvasInstance() != nullptr;
                          panels = KVKit::DebugOverlay::PanelCount();
                      });
    EXPECT_FALSE(installed);
    EXPECT_FALSE(canvas);
    EXPECT_EQ(panels, 0u);
}
