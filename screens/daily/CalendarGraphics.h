#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/UiEvent.h"
#include "framework/time/DateTime.h"
#include "framework/ui/KVBackKeyManager.h"
#include "screens/daily/CalendarDayState.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {
class IDailyCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Daily {

class CalendarDailyInfo;
class CalendarDayGraphics;
class MonthChangedSignal;

// The daily calendar's grid ("daily-level-select"/"DailyLevelSelect"): one month as weeks of day
// cells, Sunday first, each showing its level's state, and a selector on the chosen day that tells
// the day panel which date, level and state are selected. The month's package is fetched first
// when it is not on the device. The back key leads to the classic map.
class CalendarGraphics : public Engine::Behaviour {
public:
    using LevelConfigPtr = std::shared_ptr<const Nonogram::BaseLevelConfig>;

    // The package of the shown month; null when the month has none.
    std::shared_ptr<Campaign::PackageResourcesProvider> MonthPackageProvider;
    // A whole number of weeks, in order.
    std::vector<Engine::Ref<CalendarDayGraphics>> days;
    Engine::Ref<Engine::GameObject> daySelector;
    Engine::Ref<CalendarDailyInfo> dailyInfo;
    Engine::Ref<Engine::GameObject> loadingIndicatorParent;
    Engine::Ref<Engine::GameObject> checkInternetConnectionParent;
    std::shared_ptr<Campaign::IDailyCampaignProgression> dailyCampaignProgression;
    int firstDayIndex = 0;
    int selectedYear = 0;
    int selectedMonth = 0;
    int selectedDay = 0;
    // The selected date, its level (may be null) and the cell's state.
    Engine::UiEvent<KVKit::DateTime, LevelConfigPtr, CalendarDayState> OnMoveDaySelector;

    void MoveDaySelector(int selectedDayNumber);
    void OpenPastDailyOffer(const KVKit::DateTime& levelDate);
    LevelConfigPtr GetDayLevelConfig(int dayInMonth) const;
    bool IsDayUnavailable(int dayInMonth) const;
    bool IsDayUnlocked(int dayInMonth) const;
    static bool IsSameDay(const KVKit::DateTime& a, const KVKit::DateTime& b);
    static bool IsDayFromOtherMonth(int dayIndex, int firstDayIndex, int totalMonthDays);
    Engine::Routine UpdateDaysDistribution(int year, int month);
    Engine::Routine UpdateDaysDistribution(const KVKit::DateTime& date);
    void UpdateDaySelectorPosition(int year, int month);
    void SetDaysGraphicsActive(bool active);
    void GoToMap();
    void OpenPastDailyTip();
    void TryToShowPastDailyTip();

    void SetDayNumber(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth);
    void SetCompletionStatus(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth);
    void SetPauseStatus(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth);
    void SetDayState(CalendarDayGraphics& day, int dayInMonth, bool outsideMonth);
    void HideInactiveDays();
    void HideWeek(int week);

    KVKit::DateTime selectedDateTime() const;
    // The solved picture of a day's level, made once per level while the month is shown; null
    // without a level.
    std::shared_ptr<Engine::Sprite> DayPicture(int dayInMonth);
    // Local time, as the daily campaign reads it.
    KVKit::DateTime Now() const;
    // The month drawn last is laid out (its package on the device or known to be missing).
    bool IsMonthShown() const { return monthShown_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine StartScreen();
    Engine::Routine ChangeMonth(int year, int month);
    void OnMonthChanged(const MonthChangedSignal& signal);
    void ShowLoading(bool shown);
    KVKit::DateTime DateOfDay(int dayInMonth) const;
    void SetSelectionToToday();

    KVKit::DateTime startDate_;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    bool backKeySet_ = false;
    bool monthShown_ = false;
    Engine::Subscription monthChanged_;
    std::vector<std::shared_ptr<Engine::Sprite>> pictures_;
    std::shared_ptr<Campaign::PackageResourcesProvider> picturesOf_;
};

}  // namespace Quintara::Daily
