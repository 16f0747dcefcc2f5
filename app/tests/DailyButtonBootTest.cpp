// End to end: with the daily campaign switched on, the menu bar's daily button on the map and the
// pause popup's title of a daily level, on the daily clock over the generated daily content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/daily/DailyCampaignService.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/testsupport/DailyCampaignTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "puzzle/hud/PauseGraphics.h"
#include "screens/daily/CalendarGraphics.h"
#include "screens/menubar/DailyLevelButtonGraphics.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Campaign::IDailyCampaignProgression;
using Quintara::MenuBar::DailyLevelButtonGraphics;
using Quintara::ServiceLocator::GameServices;

}  // namespace

// On the 5th of March 2018 the map's daily button shows the day, calls for today's unplayed level
// and opens the calendar; today's level, paused, is titled by its day in capitals; once it is won
// the button shows its picture and calls no more. Drawn in English and German
// (QUINTARA_SCREENSHOT_DIR when set).
TEST(DailyButtonBootTest, TheDailyButtonShowsTodayAndOpensTheCalendarAndThePauseTitleNamesTheDay) {
    Engine::Testing::TempDir data, pictures;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : pictures.Path();
    Quintara::Campaign::Testing::ManualDailyClock clock(2018, 3, 5);
    bool shown = false, calls = false, calendar = false, won = false, completedShown = false, callsAfter = true;
    std::string day, date, title;
    BootHarness::Boot<Engine::SdlRenderer>(
        data.Path(),
        {.title = "daily-button",
         .before = [&clock] { Quintara::Campaign::DailyCampaignService::Enable(clock.Clock()); }},
        [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
            auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
            auto daily = GameServices::GetService<IDailyCampaignProgression>();
            ASSERT_TRUE(classic && daily) << "start-up registers the daily campaign when it is switched on";
            auto shoot = [&](const std::string& name) {
                BootHarness::ShootInEachLanguage(
                    runtime, ui, [&](const std::string& language) { return out / (name + "-" + language + ".png"); });
            };

            classic->GoToCampaignScene(nullptr);
            ASSERT_TRUE(runtime.RunUntil(BootHarness::MapArrived, 900));
            auto* button = dynamic_cast<DailyLevelButtonGraphics*>(BootHarness::BarButton("Daily"));
            ASSERT_TRUE(button);
            ASSERT_TRUE(runtime.RunUntil([&] { return button->IsInit(); }, 300));
            Engine::Testing::StepFrames(runtime, 5);
            shown = button->gameObject()->activeInHierarchy();
            calls = button->cta && button->cta->activeInHierarchy();
            if (!button->dayLabels.empty() && button->dayLabels.front()) day = button->dayLabels.front()->text;
            if (button->monthAndDayLabel) date = button->monthAndDayLabel->text;
            shoot("map-daily-button");

            BootHarness::Click(runtime, ui, *button->gameObject());
            calendar = runtime.RunUntil(
                [] {
                    return Engine::SceneManager::IsSceneLoaded("DailyLevelSelect") &&
                           Engine::FindObjectOfType<Quintara::Daily::CalendarGraphics>() &&
                           !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
                },
                900);

            // Today's level, paused.
            auto open = daily->GoToLevelScene(clock.Now());
            auto parts = BootHarness::WaitForPlay(runtime);
            ASSERT_TRUE(parts.screen);
            ui.Input().InjectBackKey();
            auto* pause = BootHarness::WaitForOpen<Quintara::Nonogram::PauseGraphics>(runtime);
            ASSERT_TRUE(pause && pause->titleText);
            Engine::Testing::StepFrames(runtime, 30);
            title = pause->titleText->text;
            shoot("pause-daily-title");

            // Today's level won: back on the map the button shows today's picture and calls no more.
            pause->ClosePopup();
            runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPause"); }, 240);
            BootHarness::Solve(runtime, ui, parts);
            won = parts.screen->LevelFinished();
            Engine::Testing::StepFrames(runtime, 30);
            classic->GoToCampaignScene(nullptr);
            ASSERT_TRUE(runtime.RunUntil(BootHarness::MapArrived, 900));
            button = dynamic_cast<DailyLevelButtonGraphics*>(BootHarness::BarButton("Daily"));
            ASSERT_TRUE(button);
            runtime.RunUntil([&] { return button->DailyIsCompleted(); }, 300);
            Engine::Testing::StepFrames(runtime, 5);
            completedShown = button->dailyCompletedGroup && button->dailyCompletedGroup->activeInHierarchy();
            callsAfter = button->cta && button->cta->activeInHierarchy();
            shoot("map-daily-button-done");
        });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(calls) << "today's level is neither finished nor begun";
    EXPECT_EQ(day, "05");
    EXPECT_EQ(date, "Mar 05");
    EXPECT_TRUE(calendar) << "the daily button opens the calendar";
    EXPECT_EQ(title, "DAILY PUZZLE MARCH 05");
    ASSERT_TRUE(won);
    EXPECT_TRUE(completedShown) << "today's picture on the button";
    EXPECT_FALSE(callsAfter);
}
