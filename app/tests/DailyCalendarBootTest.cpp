// End to end: the daily calendar on the real boot with the daily campaign switched on, on a
// manual clock in March 2018 over the generated daily content.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/BootScene.h"
#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "campaigns/testsupport/DailyCampaignTestSupport.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/testsupport/TestResets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/app/KVInitialization.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/daily/CalendarDailyInfo.h"
#include "screens/daily/CalendarDayGraphics.h"
#include "screens/daily/CalendarGraphics.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/MonthProgressionGraphics.h"
#include "screens/daily/MonthSelectorGraphics.h"
#include "screens/daily/PopupPastDailyTipGraphics.h"
#include "screens/daily/PopupPlayPastDaily.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "startup/boot/GameInitialization.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::Click;
using BootHarness::Play;
using BootHarness::PlayedLevel;
using BootHarness::QueryRow;
using BootHarness::WaitForOpen;
using Quintara::Campaign::IDailyCampaignProgression;
using Quintara::Daily::CalendarDailyInfo;
using Quintara::Daily::CalendarDayGraphics;
using Quintara::Daily::CalendarDayState;
using Quintara::Daily::CalendarGraphics;
using Quintara::Daily::CalendarRules;
using Quintara::Daily::MonthProgressionGraphics;
using Quintara::Daily::PopupPlayPastDaily;
using Quintara::Daily::StateButton;
using Quintara::ServiceLocator::GameServices;

// Boots the real game to its first scene with the daily campaign switched on over the shipped
// daily content on the daily clock, and plays there.
template <class Renderer = Engine::NullRenderer>
void Boot(const fs::path& dataDir, const Quintara::Campaign::Testing::ManualDailyClock& clock, const Play& play) {
    BootHarness::Boot<Renderer>(
        dataDir,
        {.title = "daily",
         .before = [&clock] { Quintara::Campaign::DailyCampaignService::Enable(clock.Clock()); },
         .ready =
             [] {
                 const bool registered = GameServices::GetService<IDailyCampaignProgression>() != nullptr;
                 EXPECT_TRUE(registered) << "start-up registers the daily campaign when it is switched on";
                 return registered;
             }},
        play);
}

template <class T>
void ClosePopup(Engine::Runtime& runtime, const char* scene) {
    if (auto* popup = WaitForOpen<T>(runtime)) popup->ClosePopup();
    runtime.RunUntil([scene] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 120);
}

// Opens the calendar on a date and plays until its month is drawn, its selector placed and its
// progress settled; the one-time tip, if it comes, is closed.
CalendarGraphics* OpenCalendar(Engine::Runtime& runtime, IDailyCampaignProgression& daily,
                               const KVKit::DateTime& date) {
    // The calendar shown before, if any, goes with the loading transition.
    const Engine::Ref<CalendarGraphics> before(Engine::FindObjectOfType<CalendarGraphics>());
    daily.GoToLevelSelectScene(date);
    CalendarGraphics* calendar = nullptr;
    runtime.RunUntil(
        [&] {
            if (before) return false;
            calendar = Engine::FindObjectOfType<CalendarGraphics>();
            auto* progress = Engine::FindObjectOfType<MonthProgressionGraphics>();
            return calendar && calendar->IsMonthShown() && progress && progress->IsSettled() &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition") &&
                   !Engine::SceneManager::IsSceneLoaded("Nonogram");
        },
        900);
    Engine::Testing::StepFrames(runtime, 3);  // the selector moves after two ends of frame
    if (Engine::SceneManager::IsSceneLoaded("PopupPastDailyTip"))
        ClosePopup<Quintara::Daily::PopupPastDailyTipGraphics>(runtime, "PopupPastDailyTip");
    return calendar && calendar->IsMonthShown() ? calendar : nullptr;
}

CalendarDayGraphics* Cell(CalendarGraphics& calendar, int day) {
    const int index = CalendarRules::CellOfDay(day, calendar.firstDayIndex);
    return index >= 0 && index < static_cast<int>(calendar.days.size()) ? calendar.days[index].Get() : nullptr;
}

// Taps the day's cell on the button its state shows.
void TapDay(Engine::Runtime& runtime, Engine::UiSystem& ui, CalendarGraphics& calendar, int day) {
    auto* cell = Cell(calendar, day);
    ASSERT_TRUE(cell);
    auto& button = cell->DayState() == CalendarDayState::Locked ? cell->lockedDayButton : cell->unlockedDayButton;
    ASSERT_TRUE(button);
    Click(runtime, ui, *button->gameObject());
}

// Stores the days as completed in the month's rows, with a best time; the month's levels are
// loaded first.
void Complete(Engine::Runtime& runtime, IDailyCampaignProgression& daily, Quintara::Persistence::IDatabase& database,
              int year, int month, const std::vector<int>& dayNumbers) {
    auto package = daily.GetPackageResourcesProvider(year, month);
    ASSERT_TRUE(package);
    auto load = package->LoadLevels();
    ASSERT_TRUE(runtime.RunUntil([&] { return load.IsCompleted(); }, 600));
    for (int day : dayNumbers) {
        auto level = daily.GetLevelConfigOfDateTime(CalendarRules::Date(year, month, day));
        ASSERT_TRUE(level) << day;
        auto row = package->GetLevelProgressWithDefault(level->Id);
        row.Completed = true;
        row.FastestTimeInSeconds = 60 + day * 7;
        ASSERT_TRUE(database.InsertData(row));
    }
}

std::vector<CalendarDayState> States(CalendarGraphics& calendar, const std::vector<int>& dayNumbers) {
    std::vector<CalendarDayState> states;
    for (int day : dayNumbers)
        states.push_back(Cell(calendar, day) ? Cell(calendar, day)->DayState() : CalendarDayState::None);
    return states;
}

}  // namespace

// 15 March 2018. Today's cell opens today's level through the day panel's play button (every
// player is VIP). For a player who is not VIP a past day is locked; its cell offers it for the
// configured price, which buys it and opens it, and the coins and the row are read back from the
// databases. Too few coins open the shop and spend nothing. Seven days completed with the
// seventh just now: the calendar opens with the bar's last step and the bronze medal's unlock.
// The month selector pages grid and progress within its bounds; the back key leads to the map.
TEST(DailyCalendarBootTest, TodayOpensAPastDayIsBoughtForItsPriceAndTheMonthShowsItsMedal) {
    Engine::Testing::TempDir data;
    Quintara::Campaign::Testing::ManualDailyClock clock(2018, 3, 15);
    std::string todayLevel, todayOpened, pastLevel, pastOpened, priceShown, header;
    std::vector<CalendarDayState> vipStates, playerStates;
    std::optional<StateButton> todayButton;
    int coinsBefore = -1, coinsAfter = -1, coinsAfterRefusal = -1, price = -1;
    bool shopOpened = false, bronze = false, silver = true, medalFlew = false;
    float fill = -1;
    std::vector<std::string> months;
    std::vector<CalendarDayState> aprilStates;
    bool backToMap = false;
    int completedShown = -1;
    Boot(data.Path(), clock, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto daily = GameServices::GetService<IDailyCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(daily && database) << "the daily campaign is registered when it is switched on";
        price = daily->GetDailyLevelPrice();

        // Today, for the edition's VIP player.
        auto* calendar = OpenCalendar(runtime, *daily, clock.Now());
        ASSERT_TRUE(calendar);
        vipStates = States(*calendar, {14, 15, 16});
        TapDay(runtime, ui, *calendar, 15);
        auto* panel = calendar->dailyInfo.Get();
        ASSERT_TRUE(panel);
        todayButton = panel->ShownButton();
        todayLevel = daily->GetLevelConfigOfDateTime(clock.Now())->Id;
        ASSERT_TRUE(panel->PlayButton);
        Click(runtime, ui, *panel->PlayButton->gameObject());
        todayOpened = PlayedLevel(runtime);

        // A player who is not VIP: the 10th is locked and its cell sells it.
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
            std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false));
        calendar = OpenCalendar(runtime, *daily, clock.Now());
        ASSERT_TRUE(calendar);
        playerStates = States(*calendar, {10, 15, 16});
        pastLevel = daily->GetLevelConfigOfDateTime(CalendarRules::Date(2018, 3, 10))->Id;
        coinsBefore = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
        TapDay(runtime, ui, *calendar, 10);
        auto* offer = WaitForOpen<PopupPlayPastDaily>(runtime);
        ASSERT_TRUE(offer) << "a locked day's cell offers it";
        priceShown = offer->buyDailyAmountText->text;
        header = offer->headerText->text;
        Click(runtime, ui, *offer->buyDailyButton->gameObject());
        pastOpened = PlayedLevel(runtime);
        coinsAfter = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();

        // Too few coins for the 11th: the shop, and nothing spent.
        Quintara::Economy::SoftCurrencyLib::ConsumeSoftCurrency(coinsAfter - (price - 1), "Test");
        calendar = OpenCalendar(runtime, *daily, clock.Now());
        ASSERT_TRUE(calendar);
        TapDay(runtime, ui, *calendar, 11);
        offer = WaitForOpen<PopupPlayPastDaily>(runtime);
        ASSERT_TRUE(offer);
        Click(runtime, ui, *offer->buyDailyButton->gameObject());
        shopOpened = WaitForOpen<Quintara::Shop::ShopPopupGraphics>(runtime) != nullptr;
        coinsAfterRefusal = Quintara::Economy::SoftCurrencyLib::GetCurrentSoftCurrency();

        // Six days completed before, the seventh just now.
        Complete(runtime, *daily, *database, 2018, 3, {1, 2, 3, 4, 5, 6, 7});
        const auto seventh = daily->GetLevelConfigOfDateTime(CalendarRules::Date(2018, 3, 7));
        daily->MarkLevelAsCompleted(seventh->Id, daily->GetPackageResourcesProvider(2018, 3)->Id);
        const Engine::Ref<CalendarGraphics> before(Engine::FindObjectOfType<CalendarGraphics>());
        daily->GoToLevelSelectScene(clock.Now());
        runtime.RunUntil(
            [&] {
                if (before) return false;
                auto* progress = Engine::FindObjectOfType<MonthProgressionGraphics>();
                if (progress && progress->bronzeMedal && !progress->IsSettled() && progress->bigAnimationMedal &&
                    progress->bigAnimationMedal->gameObject()->activeSelf())
                    medalFlew = true;
                return progress && progress->IsSettled() && Engine::FindObjectOfType<CalendarGraphics>() &&
                       Engine::FindObjectOfType<CalendarGraphics>()->IsMonthShown();
            },
            900);
        Engine::Testing::StepFrames(runtime, 3);
        auto* progress = Engine::FindObjectOfType<MonthProgressionGraphics>();
        ASSERT_TRUE(progress);
        completedShown = progress->monthLevelsCompleted;
        bronze = progress->bronzeMedal->GetBool(MonthProgressionGraphics::UnlockedParameter);
        silver = progress->silverMedal->GetBool(MonthProgressionGraphics::UnlockedParameter);
        fill = progress->progressBarFill->fillAmount();

        // The month selector pages the grid and the progress together: back to February, then
        // ahead to April (1 April is 17 days ahead) but not to May (47 days).
        auto* selector = Engine::FindObjectOfType<Quintara::Daily::MonthSelectorGraphics>();
        auto* grid = Engine::FindObjectOfType<CalendarGraphics>();
        ASSERT_TRUE(selector && grid);
        auto page = [&](const Engine::Ref<Engine::Button>& button) {
            Click(runtime, ui, *button->gameObject());
            runtime.RunUntil([&] { return grid->IsMonthShown() && progress->IsSettled(); }, 600);
            months.push_back(std::to_string(grid->selectedYear) + "-" + std::to_string(grid->selectedMonth) + " " +
                             selector->currentMonthYearText->text + " " + progress->progressText->text);
        };
        page(selector->changeMonthButtonLeft);
        page(selector->changeMonthButtonRight);
        page(selector->changeMonthButtonRight);
        page(selector->changeMonthButtonRight);
        aprilStates = States(*grid, {1, 30});

        ui.Input().InjectBackKey();
        backToMap = runtime.RunUntil(
            [] {
                return Engine::SceneManager::IsSceneLoaded("MapClassic") &&
                       !Engine::SceneManager::IsSceneLoaded("DailyLevelSelect");
            },
            600);
        Engine::Testing::StepFrames(runtime, 11 * 60);  // past the credit store's save delay
    });
    using S = CalendarDayState;
    EXPECT_EQ(vipStates, (std::vector<S>{S::Unlocked, S::Unlocked, S::Unavailable}));
    EXPECT_EQ(todayButton, StateButton::PlayButton);
    EXPECT_EQ(todayOpened, todayLevel) << "today's level opens from the calendar";
    EXPECT_EQ(playerStates, (std::vector<S>{S::Locked, S::Unlocked, S::Unavailable}));
    EXPECT_EQ(priceShown, std::to_string(price));
    EXPECT_EQ(header, "March 10, 2018");
    EXPECT_EQ(pastOpened, pastLevel) << "the bought day opens";
    EXPECT_EQ(coinsAfter, coinsBefore - price);
    EXPECT_TRUE(shopOpened) << "too few coins open the shop";
    EXPECT_EQ(coinsAfterRefusal, price - 1) << "and spend nothing";
    EXPECT_EQ(completedShown, 7);
    EXPECT_TRUE(bronze);
    EXPECT_FALSE(silver);
    EXPECT_FLOAT_EQ(fill, 7.0f / 31.0f);
    EXPECT_TRUE(medalFlew) << "the bronze medal flew in";
    EXPECT_EQ(months, (std::vector<std::string>{"2018-2 February 2018 0/28", "2018-3 March 2018 7/31",
                                                "2018-4 April 2018 0/30", "2018-4 April 2018 0/30"}));
    EXPECT_EQ(aprilStates, (std::vector<S>{S::Unavailable, S::Unavailable})) << "a month ahead is all future";
    EXPECT_TRUE(backToMap) << "the back key leads to the classic map";

    const fs::path game = data.Path() / "GamePersistence.db";
    EXPECT_EQ(QueryRow(game, "SELECT Bought, Type FROM LevelProgressDao WHERE Id = '" + pastLevel + "'"),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(
        QueryRow(game, "SELECT Bought FROM LevelProgressDao WHERE Id = 'levelId_20180311' AND Bought = 1").empty())
        << "the refused day is not bought";
    const auto credits =
        QueryRow(data.Path() / "KVDatabase.db", "SELECT data FROM KVObjectToDisk WHERE id = '_KVCreditManager'");
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NE(credits[0].find("\"kCreditSoftCurrency\":" + std::to_string(price - 1)), std::string::npos) << credits[0];
}

namespace {

using BootHarness::Shoot;

}  // namespace

// The calendar of March 2018 at its start (with the one-time tip), with a completed day selected,
// the past-day purchase popup of a player who is not VIP, and the complete month of February, in
// English and German. The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to a
// temporary folder.
TEST(DailyCalendarBootTest, TheCalendarIsDrawnInEnglishAndGerman) {
    Engine::Testing::TempDir data, temp;
    Quintara::Campaign::Testing::ManualDailyClock clock(2018, 3, 15);
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : temp.Path();
    std::vector<std::string> names;
    Boot<Engine::SdlRenderer>(data.Path(), clock, [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        auto daily = GameServices::GetService<IDailyCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(daily && database);
        Complete(runtime, *daily, *database, 2018, 3, {1, 2, 4, 5, 6, 8, 9, 12});
        Complete(runtime, *daily, *database, 2018, 2, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                       15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28});
        // An attempt left on the 13th.
        Quintara::Persistence::LevelSaveStateDao saved;
        const auto thirteenth = daily->GetLevelConfigOfDateTime(CalendarRules::Date(2018, 3, 13));
        ASSERT_TRUE(thirteenth);
        saved.Id = thirteenth->Id;
        saved.CurrentPaintedTiles = 3;
        saved.GridState = "0,1,1";
        ASSERT_TRUE(database->InsertData(saved));
        auto shoot = [&](const std::string& name, const char* language) {
            const std::string file = "DailyCalendar_" + name + "_" + language + ".png";
            Shoot(runtime, out / file);
            names.push_back(file);
        };
        for (const char* language : {"en", "de"}) {
            OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
            // The tip comes once: shot over the start in English, the German start without it.
            daily->GoToLevelSelectScene(clock.Now());
            runtime.RunUntil(
                [] {
                    auto* calendar = Engine::FindObjectOfType<CalendarGraphics>();
                    return calendar && calendar->IsMonthShown() &&
                           !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
                },
                900);
            Engine::Testing::StepFrames(runtime, 30);
            shoot("start", language);
            if (Engine::SceneManager::IsSceneLoaded("PopupPastDailyTip"))
                ClosePopup<Quintara::Daily::PopupPastDailyTipGraphics>(runtime, "PopupPastDailyTip");
            auto* calendar = Engine::FindObjectOfType<CalendarGraphics>();
            ASSERT_TRUE(calendar);
            TapDay(runtime, ui, *calendar, 9);
            shoot("completed-day", language);

            GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
                std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(false));
            calendar = OpenCalendar(runtime, *daily, clock.Now());
            ASSERT_TRUE(calendar);
            TapDay(runtime, ui, *calendar, 10);
            ASSERT_TRUE(WaitForOpen<PopupPlayPastDaily>(runtime));
            shoot("purchase", language);
            ClosePopup<PopupPlayPastDaily>(runtime, "PopupPlayPastDaily");
            TapDay(runtime, ui, *calendar, 14);
            shoot("locked-day", language);

            // February 2018, every day done: the crown.
            calendar = OpenCalendar(runtime, *daily, CalendarRules::Date(2018, 2, 15));
            ASSERT_TRUE(calendar);
            shoot("month-complete", language);
            GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(
                std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>(true));
        }
    });
    EXPECT_EQ(names.size(), 10u);
    for (const auto& name : names) EXPECT_GT(fs::file_size(out / name), 1000u) << name;
}
