/*
 * Keeps the button's lock, tag, call-to-action and timer in step with the campaign's stored
 * season. UpdateUI picks the state and starts the countdown routine when a day or less is left;
 * the routine rewrites the text once a second and, when the season is over, hands back to
 * UpdateUI. Disabling or destroying the button stops the routine, and enabling it runs UpdateUI
 * again, which can start a new one.
 */
#include "screens/surprise/UISurpriseLevelButton.h"

#include "analytics/KVAnalytics.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "framework/util/TextFormat.h"
#include "startup/services/GameServices.h"

namespace Quintara::Surprise {

using Campaign::SeasonClock;

int UISurpriseLevelButton::clicks = 0;

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

constexpr long long kDaySeconds = 24 * 3600;

}  // namespace

void UISurpriseLevelButton::Start() {
    UIMainMenuButton::Start();
    UpdateUI();
}

void UISurpriseLevelButton::OnEnable() { UpdateUI(); }

void UISurpriseLevelButton::OnDisable() { StopCountdown(); }

void UISurpriseLevelButton::OnDestroy() { StopCountdown(); }

void UISurpriseLevelButton::SetService() {
    if (!surpriseCampaignProgression)
        surpriseCampaignProgression =
            ServiceLocator::GameServices::GetService<Campaign::ISurpriseCampaignProgression>();
}

void UISurpriseLevelButton::UpdateUI() {
    SetService();
    if (!surpriseCampaignProgression || !surpriseCampaignProgression->IsEnabled()) {
        IsLocked(true);
        // The conditional makes a temporary optional, which the const reference keeps alive to the
        // end of the block.
        const auto& record = surpriseCampaignProgression ? surpriseCampaignProgression->RemoteConfig() : std::nullopt;
        if (auto* amount = starLockAmount.Get()) amount->text = record ? std::to_string(record->StarToUnlock) : "";
        return;
    }
    IsLocked(false);
    const auto& persistence = surpriseCampaignProgression->Persistence();
    if (persistence.FirstTime()) {
        Show(newTag, true);
        return;
    }
    Show(newTag, false);
    if (!persistence.SeasonIsRunning()) return;
    if (persistence.SeasonHasEnded()) {
        Show(cta, true);
        Show(timerBox, false);
        return;
    }
    Show(cta, false);
    const long long left =
        std::chrono::duration_cast<std::chrono::seconds>(persistence.TimeLeftForEndOfSeason()).count();
    // The time is cut to whole seconds, so 86400 left already counts as the last day. The routine
    // is started on an active button alone; OnEnable comes back here later.
    if (left <= kDaySeconds && gameObject()->activeInHierarchy()) {
        Show(timerBox, true);
        if (!timerRoutine.IsRunning()) timerRoutine = StartRoutine(Countdown());
    }
}

std::string UISurpriseLevelButton::FormatTimeLeft(const std::string& format, SeasonClock::Duration timeLeft) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(timeLeft).count();
    // 83100 seconds give 23, 5 and 0, shown as 23:05:00; the hours are not wrapped at 24.
    return KVKit::TextFormat::Format(format, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

Engine::Routine UISurpriseLevelButton::Countdown() {
    // Each step waits a second, so a season end that is already reached (or past) is looked at
    // once a second until the season counts as ended, never again within the frame.
    while (surpriseCampaignProgression) {
        const auto& persistence = surpriseCampaignProgression->Persistence();
        const auto left = persistence.TimeLeftForEndOfSeason();
        if (left.count() > 0) {
            if (auto* text = timerText.Get()) text->text = FormatTimeLeft(timerFormat, left);
        } else if (persistence.SeasonHasEnded() || !persistence.SeasonIsRunning()) {
            Show(timerBox, false);
            break;
        } else if (auto* text = timerText.Get()) {
            // The end is reached but the season does not count as ended yet, so zero is shown in
            // place of a negative time.
            text->text = FormatTimeLeft(timerFormat, SeasonClock::Duration::zero());
        }
        co_await Engine::WaitForSecondsRealtime(1.0f);
    }
    // The handle is dropped before UpdateUI, which starts a countdown only when none is running;
    // this routine is still on its way out.
    timerRoutine = {};
    UpdateUI();
}

void UISurpriseLevelButton::StopCountdown() {
    if (timerRoutine.IsRunning()) StopRoutine(timerRoutine);
    timerRoutine = {};
}

void UISurpriseLevelButton::OnMenuButtonClick() {
    UIMainMenuButton::OnMenuButtonClick();
    SetService();
    if (surpriseCampaignProgression) surpriseCampaignProgression->MarkInteractedWithFeatureToday();
    UpdateUI();
    // Counted before sending, so the first press reports 1; the static count is shared by the
    // buttons on the bar and the map.
    clicks += 1;
    Analytics::KVAnalytics::Instance().SendEvent(
        "surprise_level_button_clicked", {KVKit::AnalyticsParameter("count_clicks", static_cast<double>(clicks))});
}

}  // namespace Quintara::Surprise
