/*
 * Keeps the selected month and year, and changes them when the left or right button is clicked.
 * Both buttons lead to ChangeMonth, which asks CalendarRules for the target month, stores it,
 * updates the label and then dispatches the signal. The starting month comes from the scene
 * arguments; without them the field defaults stay.
 */
#include "screens/daily/MonthSelectorGraphics.h"

#include "campaigns/daily/DailyLevelSelectSceneArguments.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "screens/daily/CalendarRules.h"
#include "screens/daily/MonthChangedSignal.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Daily {

using ServiceLocator::GameServices;

void MonthSelectorGraphics::Awake() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        if (auto args = loader->GetSceneArguments<Campaign::DailyLevelSelectSceneArguments>(
                Constants::AssetBundleNames::DailyLevelSelect, Constants::SceneNames::DailyLevelSelect)) {
            selectorCurrentMonth = args->StartDate.Month;
            selectorCurrentYear = args->StartDate.Year;
        }
    Engine::Ref<MonthSelectorGraphics> self(this);
    if (changeMonthButtonLeft)
        leftClick_ = changeMonthButtonLeft->onClick.Subscribe([self] {
            if (self) self->OnSelectorChangedToPreviousMonth();
        });
    if (changeMonthButtonRight)
        rightClick_ = changeMonthButtonRight->onClick.Subscribe([self] {
            if (self) self->OnSelectorChangedToNextMonth();
        });
    UpdateMonthText();
}

void MonthSelectorGraphics::OnDestroy() {
    leftClick_.Unsubscribe();
    rightClick_.Unsubscribe();
}

void MonthSelectorGraphics::ChangeMonth(int increment) {
    auto daily = GameServices::GetService<Campaign::IDailyCampaignProgression>();
    const KVKit::DateTime now = daily ? daily->Now() : KVKit::DateTime::Now();
    const auto next = CalendarRules::ChangeMonth(selectorCurrentYear, selectorCurrentMonth, increment, now);
    // No value means the target is out of bounds: the selection and label stay as they are and no
    // signal goes out, so listeners never see a refused month.
    if (!next) return;
    // State and label are updated before the dispatch, so a listener that reads this selector
    // finds the new month. From December 2026, +1 gives January 2027, with both fields changed
    // together.
    selectorCurrentMonth = next->Month;
    selectorCurrentYear = next->Year;
    UpdateMonthText();
    MonthChangedSignal signal;
    signal.CurrentMonth = next->Month;
    signal.CurrentYear = next->Year;
    signal.CurrentDateTime = CalendarRules::Date(next->Year, next->Month, 1);
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) dispatcher->Dispatch(signal);
}

// A month without a label clears the text rather than leaving the previous month's name.
void MonthSelectorGraphics::UpdateMonthText() {
    if (currentMonthYearText)
        currentMonthYearText->text =
            DailyLevel::DateTimeLocalization::GetMonthAndYearLabel(selectorCurrentMonth, selectorCurrentYear)
                .value_or(std::string());
}

}  // namespace Quintara::Daily
