/*
 * Runs the daily calendar screen: it loads one month's level package, fills the day cells from it
 * and tells listeners which day is selected. Opening the screen and changing the month both go
 * through UpdateDaysDistribution, a routine that waits for the package before it touches the
 * cells, and only then is the selector moved. The selected year and month, the package provider
 * and the first weekday index are shared by nearly all the helpers, so they must be in place
 * before a cell is filled. Cell clicks come back through MoveDaySelector and OpenPastDailyOffer.
 */
#include "screens/daily/CalendarGraphics.h"

#include <cstdio>
#include <string>

#include "campaigns/BackgroundPackageDownloader.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/DailyLevelSelectSceneArguments.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "content/config/PackageConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Sprite.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/art/UiStyle.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "screens/daily/CalendarDailyInfo.h"
#include "screens/daily/CalendarDayGraphics.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/MonthChangedSignal.h"
#include "screens/daily/PopupPlayPastDailySceneArguments.h"
#include "screens/levelselect/LevelPictures.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Daily {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void HideLoadingIndicator() {
    if (auto indicator = GameServices::GetService<SceneManagement::ILoadingIndicator>())
        if (indicator->IsLoadingActive()) indicator->Hide();
}

}  // namespace

void CalendarGraphics::Awake() {
    dailyCampaignProgression = GameServices::GetService<Campaign::IDailyCampaignProgression>();
    // Hidden from the start; it is shown only when a month is missing from the device and there is
    // no connection.
    Show(checkInternetConnectionParent, false);
}

void CalendarGraphics::Start() { StartRoutine(StartScreen()); }

void CalendarGraphics::OnDestroy() {
    monthChanged_.Unsubscribe();
    // The flag keeps the handle from being deregistered twice, since GoToMap may already have done
    // it.
    if (backKeySet_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeySet_ = false;
}

KVKit::DateTime CalendarGraphics::Now() const {
    // The campaign's clock comes first, so that today means the same here as in the campaign; the
    // plain clock is only a fallback.
    return dailyCampaignProgression ? dailyCampaignProgression->Now() : KVKit::DateTime::Now();
}

Engine::Routine CalendarGraphics::StartScreen() {
    std::shared_ptr<Campaign::DailyLevelSelectSceneArguments> args;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        args = loader->GetSceneArguments<Campaign::DailyLevelSelectSceneArguments>(AssetBundleNames::DailyLevelSelect,
                                                                                   SceneNames::DailyLevelSelect);
    // Opened without arguments, the screen starts on today's month and day.
    startDate_ = args ? args->StartDate : Now();

    Engine::Ref<CalendarGraphics> self(this);
    backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [self] {
            if (self) self->GoToMap();
        },
        this);
    backKeySet_ = true;
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        monthChanged_ = dispatcher->AddScopedListener<MonthChangedSignal>([self](const MonthChangedSignal* signal) {
            if (self && signal) self->OnMonthChanged(*signal);
        });
    // Without a campaign there is nothing to fill, but the loading indicator must still be hidden
    // or it would stay over the screen.
    if (!dailyCampaignProgression) {
        Engine::Debug::LogError("[CalendarGraphics] Opened without a daily campaign");
        ShowLoading(false);
        SetDaysGraphicsActive(false);
        HideLoadingIndicator();
        co_return;
    }
    // The panel is set up before the first month loads, because that load hands it the package
    // provider and the selection after it sends the first day.
    if (dailyInfo) dailyInfo->Init(*this, args ? args->VideoAdController : nullptr);

    co_await UpdateDaysDistribution(startDate_);
    // The selector copies the position of its cell, so it is moved only after the frame in which
    // the cells were filled has ended.
    co_await Engine::EndOfFrame();
    MoveDaySelector(startDate_.Day);
    co_await Engine::EndOfFrame();
    HideLoadingIndicator();
    TryToShowPastDailyTip();
}

void CalendarGraphics::TryToShowPastDailyTip() {
    auto database = GameServices::GetService<Persistence::IDatabase>();
    if (!database) return;
    using Persistence::CompletedOnboarding;
    using Persistence::CompletedOnboardingDao;
    // The tip opens at most once per stored record. Without a database the method returns earlier,
    // so the tip is not shown when its record could not be kept.
    if (CompletedOnboardingDao::IsOnboardingCompleted(*database, CompletedOnboarding::SeenDailyExplanation)) return;
    OpenPastDailyTip();
    // Recorded as soon as the tip is requested, without waiting for the player to close it.
    CompletedOnboardingDao::MarkAsCompleted(*database, CompletedOnboarding::SeenDailyExplanation);
}

void CalendarGraphics::OpenPastDailyTip() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::PopupPastDailyTip, SceneNames::PopupPastDailyTip,
                          Engine::LoadSceneMode::Additive, nullptr);
}

void CalendarGraphics::GoToMap() {
    // Deregistered before leaving, so a second press cannot start the scene change again.
    if (backKeySet_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeySet_ = false;
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>()) {
        classic->GoToCampaignScene(nullptr);
        return;
    }
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(AssetBundleNames::MapClassic, SceneNames::MapClassic);
}

void CalendarGraphics::OpenPastDailyOffer(const KVKit::DateTime& levelDate) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader || !dailyCampaignProgression) return;
    auto args = std::make_shared<PopupPlayPastDailySceneArguments>();
    args->LevelDate = levelDate;
    args->DailyPrice = dailyCampaignProgression->GetDailyLevelPrice();
    // Loaded additively, so the calendar stays in place under the popup. The price is read at the
    // click and travels with the date in the arguments.
    loader->LoadScene(AssetBundleNames::PopupPlayPastDaily, SceneNames::PopupPlayPastDaily,
                      Engine::LoadSceneMode::Additive, args);
}

void CalendarGraphics::OnMonthChanged(const MonthChangedSignal& signal) {
    // A newer month wins over one still loading.
    StopAllRoutines();
    StartRoutine(ChangeMonth(signal.CurrentYear, signal.CurrentMonth));
}

Engine::Routine CalendarGraphics::ChangeMonth(int year, int month) {
    // The cells come first: the selector's place depends on the new first weekday, and the event
    // it sends carries the state of the cell it lands on.
    co_await UpdateDaysDistribution(year, month);
    UpdateDaySelectorPosition(year, month);
}

Engine::Routine CalendarGraphics::UpdateDaysDistribution(const KVKit::DateTime& date) {
    return UpdateDaysDistribution(date.Year, date.Month);
}

Engine::Routine CalendarGraphics::UpdateDaysDistribution(int year, int month) {
    // Stays false through all the waiting and on the early exits; it turns true only after the
    // last cell has been set.
    monthShown_ = false;
    if (!dailyCampaignProgression) co_return;
    MonthPackageProvider = dailyCampaignProgression->GetPackageResourcesProvider(year, month);
    Show(checkInternetConnectionParent, false);
    // With no provider no day has a level, so the cells inside the month come out as Unavailable
    // further down.
    if (!MonthPackageProvider) {
        ShowLoading(false);
        SetSelectionToToday();
        const auto today = Now();
        UpdateDaySelectorPosition(today.Year, today.Month);
    } else {
        const auto config = MonthPackageProvider->PackageConfig();
        bool downloaded = false;
        if (config) {
            auto check = Campaign::BackgroundPackageDownloader::IsPackageDownloaded(*dailyCampaignProgression, *config);
            // The predicate refers to a local variable. Both live in the coroutine's frame, so
            // they stay valid while the routine is suspended.
            auto checked = [&check] { return check.IsCompleted(); };
            co_await Engine::WaitUntil(checked);
            // Success is tested before the result is read, so a failed check counts as not
            // downloaded.
            downloaded = check.IsCompletedSuccessfully() && check.Result();
        }
        if (!downloaded) {
            // The old month's cells and the selector are hidden while the new package is fetched,
            // so they are not taken for the new month.
            SetDaysGraphicsActive(false);
            ShowLoading(true);
            auto online = Campaign::BackgroundPackageDownloader::CheckInternetConnection();
            auto answered = [&online] { return online.IsCompleted(); };
            co_await Engine::WaitUntil(answered);
            // A connection check that fails is treated like being offline: the notice replaces the
            // loading mark and the cells stay hidden.
            if (!online.IsCompletedSuccessfully() || !online.Result()) {
                Engine::Debug::LogWarning("[CalendarGraphics] The month " + std::to_string(year) + "-" +
                                          std::to_string(month) + " is not on the device and there is no internet");
                ShowLoading(false);
                Show(checkInternetConnectionParent, true);
                SetSelectionToToday();
                co_return;
            }
        }
        // Also runs for a package found on the device, so both cases go through the same wait
        // before the cells are shown again.
        auto download = Campaign::BackgroundPackageDownloader::DownloadNow(MonthPackageProvider);
        auto loaded = [&download] { return download.IsCompleted(); };
        co_await Engine::WaitUntil(loaded);
        ShowLoading(false);
        SetDaysGraphicsActive(true);
        if (dailyInfo) dailyInfo->UpdatePackageProvider(MonthPackageProvider);
        // Set before the cells are filled, because DateOfDay builds every cell's date from these
        // two fields.
        selectedYear = year;
        selectedMonth = month;
    }

    const int total = CalendarRules::DaysInMonth(year, month);
    firstDayIndex = CalendarRules::FirstWeekdayOfMonth(year, month);
    // A starting value only: StartScreen then selects the day of the opening date, and ChangeMonth
    // passes this one through SelectorDay.
    selectedDay = Now().Day;
    // Dropped even when the provider is the same as before, so each fill draws its pictures anew.
    pictures_.clear();
    picturesOf_ = MonthPackageProvider;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        auto& cell = days[i];
        if (!cell) continue;
        const int dayInMonth = CalendarRules::DayInMonth(i, firstDayIndex);
        const bool outside = IsDayFromOtherMonth(i, firstDayIndex, total);
        // The order matters: Init gives the cell its owner, SetDayNumber then asks that owner for
        // the picture, and SetCompletionStatus only shows or hides what was put there.
        cell->Init(*this);
        SetDayNumber(*cell, dayInMonth, outside);
        SetCompletionStatus(*cell, dayInMonth, outside);
        SetPauseStatus(*cell, dayInMonth, outside);
        SetDayState(*cell, dayInMonth, outside);
    }
    // Must follow the loop, which gives these cells OtherMonth; run earlier, their Inactive state
    // would be overwritten.
    HideInactiveDays();
    monthShown_ = true;
}

void CalendarGraphics::SetSelectionToToday() {
    const auto today = Now();
    selectedYear = today.Year;
    selectedMonth = today.Month;
    selectedDay = today.Day;
}

void CalendarGraphics::ShowLoading(bool shown) { Show(loadingIndicatorParent, shown); }

void CalendarGraphics::SetDaysGraphicsActive(bool active) {
    for (auto& cell : days)
        if (cell) cell->gameObject()->SetActive(active);
    Show(daySelector, active);
}

KVKit::DateTime CalendarGraphics::DateOfDay(int dayInMonth) const {
    return CalendarRules::Date(selectedYear, selectedMonth, dayInMonth);
}

KVKit::DateTime CalendarGraphics::selectedDateTime() const { return DateOfDay(selectedDay); }

CalendarGraphics::LevelConfigPtr CalendarGraphics::GetDayLevelConfig(int dayInMonth) const {
    // A non-null result therefore also proves that the provider exists, which the callers rely on
    // when they read progress and saved states.
    if (!MonthPackageProvider || dayInMonth < 1) return nullptr;
    const auto& levels = MonthPackageProvider->LevelConfigs();
    if (static_cast<int>(levels.size()) < dayInMonth) return nullptr;
    // Levels are stored in day order from index 0, so day 1 is entry 0. With 30 entries, day 31
    // has been turned away above as null.
    return levels[dayInMonth - 1];
}

bool CalendarGraphics::IsDayUnavailable(int dayInMonth) const {
    // Future days are settled first, so a level that is missing for one of them is not logged as
    // an error.
    if (CalendarRules::IsFutureDay(DateOfDay(dayInMonth), Now())) return true;
    if (GetDayLevelConfig(dayInMonth)) return false;
    Engine::Debug::LogError("Failed to load level config for day " + std::to_string(dayInMonth) + ".");
    return true;
}

bool CalendarGraphics::IsDayUnlocked(int dayInMonth) const {
    const auto level = GetDayLevelConfig(dayInMonth);
    const auto date = DateOfDay(dayInMonth);
    if (!level) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
        Engine::Debug::LogError(std::string("Daily for ") + text + " is unavailable, but shown as locked.");
        return false;
    }
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    const auto progress = MonthPackageProvider->GetLevelProgress(level->Id);
    // A missing VIP service counts as not VIP, and a level without progress as not bought, so a
    // past day then stays locked.
    return CalendarRules::IsDayUnlocked(true, vip && vip->IsVip(), progress && progress->Bought,
                                        IsSameDay(date, Now()));
}

bool CalendarGraphics::IsSameDay(const KVKit::DateTime& a, const KVKit::DateTime& b) {
    return CalendarRules::IsSameDay(a, b);
}

bool CalendarGraphics::IsDayFromOtherMonth(int dayIndex, int firstDay, int totalMonthDays) {
    return CalendarRules::IsDayFromOtherMonth(dayIndex, firstDay, totalMonthDays);
}

std::shared_ptr<Engine::Sprite> CalendarGraphics::DayPicture(int dayInMonth) {
    const auto level = GetDayLevelConfig(dayInMonth);
    if (!level) return nullptr;
    // The cache belongs to one provider. This covers a request that arrives after the provider was
    // replaced but before the cells are refilled.
    if (picturesOf_ != MonthPackageProvider) {
        pictures_.clear();
        picturesOf_ = MonthPackageProvider;
    }
    // Grown before the reference below is taken, since resizing may move the elements. Asking for
    // day 17 first makes 17 slots and fills only index 16.
    if (static_cast<int>(pictures_.size()) < dayInMonth) pictures_.resize(dayInMonth);
    auto& picture = pictures_[dayInMonth - 1];
    // Drawn on the first request and then shared; a slot that is still empty is tried again next
    // time.
    if (!picture)
        picture = LevelSelect::LevelPictures::Finished(MonthPackageProvider.get(), *level, Art::UiStyle::PaintedCell);
    return picture;
}

void CalendarGraphics::SetDayNumber(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth) {
    // The outside test comes first and stops the check there, so no date is built from a cell
    // number that is not a day of this month.
    if (outsideMonth || IsDayUnavailable(dayInMonth)) {
        day.DisableDayNumber();
        return;
    }
    day.SetLevelDate(DateOfDay(dayInMonth));
    day.EnableDayNumber();
}

void CalendarGraphics::SetCompletionStatus(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth) {
    if (outsideMonth || IsDayUnavailable(dayInMonth)) {
        day.DisableDayImage();
        return;
    }
    const auto level = GetDayLevelConfig(dayInMonth);
    const auto progress = MonthPackageProvider->GetLevelProgress(level->Id);
    // The picture is already in the cell for any available day; completion decides only whether
    // the player sees it.
    if (progress && progress->Completed)
        day.EnableDayImage();
    else
        day.DisableDayImage();
}

void CalendarGraphics::SetPauseStatus(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth) {
    if (outsideMonth || IsDayUnavailable(dayInMonth)) {
        day.DisablePauseIcon();
        return;
    }
    const auto level = GetDayLevelConfig(dayInMonth);
    const auto saved = MonthPackageProvider->GetLevelSavedState(level->Id);
    // A saved record with an empty grid does not count as an attempt to resume.
    if (saved && !saved->GridState.empty())
        day.EnablePauseIcon();
    else
        day.DisablePauseIcon();
}

void CalendarGraphics::SetDayState(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth) {
    const bool unavailable = !outsideMonth && IsDayUnavailable(dayInMonth);
    // Asked only for available days, which are known to have a level, so the error branch of
    // IsDayUnlocked is not reached from here.
    const bool unlocked = !outsideMonth && !unavailable && IsDayUnlocked(dayInMonth);
    day.SetState(CalendarRules::DayState(outsideMonth, unavailable, unlocked));
}

void CalendarGraphics::HideInactiveDays() {
    const int total = CalendarRules::DaysInMonth(selectedYear, selectedMonth);
    // Works on whole weeks, unlike the loop before it: a week with even one day of the month keeps
    // its other cells as OtherMonth.
    const auto weeks = CalendarRules::InactiveWeeks(static_cast<int>(days.size()), firstDayIndex, total);
    for (int week = 0; week < static_cast<int>(weeks.size()); ++week)
        if (weeks[week]) HideWeek(week);
}

void CalendarGraphics::HideWeek(int week) {
    for (int i = week * CalendarRules::DaysInWeek;
         i < (week + 1) * CalendarRules::DaysInWeek && i < static_cast<int>(days.size()); ++i)
        if (days[i]) days[i]->SetState(CalendarDayState::Inactive);
}

void CalendarGraphics::MoveDaySelector(int selectedDayNumber) {
    // Stored before the cell is looked up, so the selection changes even when no cell exists for
    // the day; in that case the marker stays put and no event is sent.
    selectedDay = selectedDayNumber;
    const int index = CalendarRules::CellOfDay(selectedDayNumber, firstDayIndex);
    if (index < 0 || index >= static_cast<int>(days.size()) || !days[index]) return;
    if (daySelector) {
        daySelector->rectTransform.anchoredPosition = days[index]->gameObject()->rectTransform.anchoredPosition;
    }
    // The date is built from the day just stored, and the state is the one last set on the cell,
    // so the cells must be filled before this runs.
    if (OnMoveDaySelector.ListenerCount() > 0)
        OnMoveDaySelector.Invoke(selectedDateTime(), GetDayLevelConfig(selectedDayNumber), days[index]->DayState());
}

void CalendarGraphics::UpdateDaySelectorPosition(int year, int month) {
    const int day = CalendarRules::SelectorDay(selectedDay, year, month);
    MoveDaySelector(day);
    // The marker is hidden on a future day or one without a level, but listeners have already been
    // told of it and can show it as unavailable.
    Show(daySelector, !IsDayUnavailable(day));
}

}  // namespace Quintara::Daily
