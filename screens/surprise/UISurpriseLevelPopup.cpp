/*
 * Runs the event's screen from one campaign object whose stored season feeds the texts, the timer
 * and the season's close. Start wires the buttons and the back key, fetches the services, draws
 * the screen, closes a season that is already over and then starts the countdown, which repeats
 * that check once a second. A press on play goes straight to a level or through an ad, whose
 * success event leads to the same LoadHardLevel. Handlers hold a Ref to the screen and test it,
 * and OnDestroy undoes the subscriptions, the back key, the ad controller and the routine.
 */
#include "screens/surprise/UISurpriseLevelPopup.h"

#include <chrono>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/surprise/EventRewardedAd.h"
#include "campaigns/surprise/SeasonClock.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "economy/KVShop.h"
#include "economy/ads/FeedbackAdNotReady.h"
#include "economy/ads/IRewardedAdController.h"
#include "economy/credits/ICredits.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/GameObject.h"
#include "framework/util/TextFormat.h"
#include "screens/surprise/SurpriseSeasonReward.h"
#include "screens/surprise/UISurpriseLevelEndSeasonPopup.h"
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"
#include "startup/constants/AdLocations.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Surprise {

using Campaign::SeasonClock;
using ServiceLocator::GameServices;

namespace {

template <class T>
void Show(const Engine::Ref<T>& part, bool shown) {
    // Switches the whole object the part sits on, not the component alone; an unset part is
    // skipped.
    if (auto* p = part.Get()) p->gameObject()->SetActive(shown);
}

bool HoldsNoAdsCredit() {
    auto credits = Economy::KVShop::Credits();
    return credits && credits->GetCreditValue(Economy::CreditsNames::NoAds) > 0;
}

}  // namespace

void UISurpriseLevelPopup::Start() {
    Engine::Ref<UISurpriseLevelPopup> self(this);
    if (auto* play = SurpriseHardButton.Get())
        playClick_ = play->onClick.Subscribe([self] {
            if (self) self->TryLoadAd();
        });
    if (auto* disabled = SurpriseHardDisabledButton.Get())
        disabledClick_ = disabled->onClick.Subscribe([self] {
            if (self) self->ShowAdNotReady();
        });
    if (auto* help = HelpButton.Get())
        helpClick_ = help->onClick.Subscribe([self] {
            if (self) self->OnClickHelp();
        });
    surpriseCampaignProgression = GameServices::GetService<Campaign::ISurpriseCampaignProgression>();
    vipService = GameServices::GetService<Economy::Vip::IVipService>();
    backKey_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [self] {
            if (self) self->GoBack();
        },
        this);
    // Needs the services fetched above: without them it would draw nothing, or ask a VIP for an
    // ad.
    UpdateUI();
    // The flag is cleared here and not on a button press, so the button's new-feature tag stays
    // until this screen has opened.
    if (surpriseCampaignProgression && surpriseCampaignProgression->Persistence().FirstTime()) {
        Tutorial::UISurpriseLevelTutorialPopup::Open();
        surpriseCampaignProgression->Persistence().SetFirstTime(false);
    }
    // Comes before the countdown so that the first season has been started, and has an end, when
    // the time left is first shown.
    CheckEndOfSeasonFlow();
    timerRoutine = StartRoutine(Countdown());
}

void UISurpriseLevelPopup::UpdateUI() {
    if (!surpriseCampaignProgression) return;
    const auto& persistence = surpriseCampaignProgression->Persistence();
    if (auto* text = CurrentScore.Get()) text->text = std::to_string(persistence.CurrentScore());
    if (auto* text = BestScore.Get()) text->text = std::to_string(persistence.BestScore());
    // Season numbers 0 and 1 both get the first season's text.
    if (auto* desc = DescLocalize.Get())
        desc->SetKey(persistence.SeasonNumber() < 2 ? FirstSeasonDescLocaleKey : DefaultDescLocaleKey);
    if ((vipService && vipService->IsVip()) || HoldsNoAdsCredit()) {
        Show(AdIcon, false);
        Show(SurpriseHardButton, true);
        Show(SurpriseHardDisabledButton, false);
        return;
    }
    Show(AdIcon, true);
    const bool available = videoAdController && videoAdController->IsAvailable();
    // Three cases: no controller hides both buttons, an available ad shows play, an unavailable
    // one shows the disabled twin.
    Show(SurpriseHardButton, videoAdController && available);
    Show(SurpriseHardDisabledButton, videoAdController && !available);
}

void UISurpriseLevelPopup::CheckEndOfSeasonFlow() {
    if (!surpriseCampaignProgression) return;
    auto& persistence = surpriseCampaignProgression->Persistence();
    // Worked out before the close, which resets the current score and may raise the best: 12
    // against 10 would otherwise read as 0 against 12 and earn nothing.
    std::optional<SurpriseSeasonReward> reward;
    if (persistence.SeasonHasEnded()) {
        const auto& record = surpriseCampaignProgression->RemoteConfig();
        reward =
            SurpriseSeasonReward::For(record ? &*record : nullptr, persistence.BestScore(), persistence.CurrentScore());
    }
    // The season's close is the record of the ended season's reward: the reward is paid with it
    // (the coins saved first), so that nothing after the close (a quit, a back key, a kill) can
    // lose it; closing answers true once per season.
    int current = 0, best = 0;
    bool closed = false;
    // Writes to locals by reference, so it has to run before this method returns. The answer true
    // does not mean that a season closed; `closed` carries that.
    const auto closeSeason = [&] {
        closed = surpriseCampaignProgression->CheckEndOfSeason(current, best);
        return true;
    };
    // Without a reward the close still runs: it opens the first season and ends one without
    // points.
    if (reward)
        SurpriseSeasonReward::Pay(*reward, closeSeason);
    else
        closeSeason();
    // Here `best` is the best score before this season, which the popup compares with `current`.
    if (closed && current > 0) {
        Engine::Ref<UISurpriseLevelPopup> self(this);
        UISurpriseLevelEndSeasonPopup::OpenPopup(best, current, [self] {
            if (self) self->UpdateUI();
        });
    }
    UpdateUI();
}

std::string UISurpriseLevelPopup::FormatTimeLeft(const std::string& format, long long seconds) {
    // A season past its end but not closed yet has a negative time, shown as zero. 93784 seconds
    // give 1, 2, 3 and 4: one day and 02:03:04.
    if (seconds < 0) seconds = 0;
    return KVKit::TextFormat::Format(format, seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

void UISurpriseLevelPopup::ShowTimeLeft() {
    if (!surpriseCampaignProgression) return;
    const long long left = std::chrono::duration_cast<std::chrono::seconds>(
                               surpriseCampaignProgression->Persistence().TimeLeftForEndOfSeason())
                               .count();
    if (auto* timer = TimerLocalize.Get()) {
        timer->ClearValues();
        timer->InsertValue(FormatTimeLeft(TimerFormat, left));
    }
}

Engine::Routine UISurpriseLevelPopup::Countdown() {
    // Once a second: the time left, and when the season's end has come, its close (with its
    // reward and result) and the next season's countdown. The wait comes first each time, so a
    // season end already past is handled once, never again within the frame.
    while (surpriseCampaignProgression) {
        auto& persistence = surpriseCampaignProgression->Persistence();
        // Closing comes before drawing, so the same pass shows the next season: with an end at
        // 10:00:02, the pass at 10:00:03 shows the time to the new end.
        if (persistence.SeasonHasEnded()) CheckEndOfSeasonFlow();
        ShowTimeLeft();
        co_await Engine::WaitForSecondsRealtime(1.0f);
    }
}

void UISurpriseLevelPopup::TryLoadAd() {
    // Asked again at the press, since the credit can have changed after the last UpdateUI.
    if ((vipService && vipService->IsVip()) || HoldsNoAdsCredit()) {
        LoadHardLevel();
        return;
    }
    if (videoAdController && videoAdController->IsAvailable()) videoAdController->ShowAd();
}

void UISurpriseLevelPopup::LoadHardLevel() {
    // Off before the pick is asked for, so that a second press can't ask for another level.
    if (auto* play = SurpriseHardButton.Get()) play->interactable = false;
    if (surpriseCampaignProgression) surpriseCampaignProgression->LoadRandomLevel();
}

void UISurpriseLevelPopup::ShowAdNotReady() { Economy::Ads::FeedbackAdNotReady::Show(); }

void UISurpriseLevelPopup::OnClickHelp() { Tutorial::UISurpriseLevelTutorialPopup::Open(); }

void UISurpriseLevelPopup::GoBack() {
    if (auto classic = GameServices::GetService<Campaign::IClassicCampaignProgression>())
        classic->GoToCampaignScene(nullptr);
}

void UISurpriseLevelPopup::SetupVideoAd() {
    videoAdController = Campaign::CreateEventRewardedAdController(Constants::AdLocations::RandomLevelOffer);
    if (!videoAdController) return;
    Engine::Ref<UISurpriseLevelPopup> self(this);
    adWatched_ = videoAdController->OnAdSuccessfullyWatched.SubscribeScoped([self] {
        if (self) self->LoadHardLevel();
    });
    adFailed_ = videoAdController->OnFailedToWatchAd.SubscribeScoped([self] {
        if (self) self->OpenVideoAdFailPopup();
    });
    adValid_ = videoAdController->OnAdRequestValid.SubscribeScoped([self] {
        if (self) self->ReloadVideoAdButton();
    });
    adInvalid_ = videoAdController->OnAdRequestInvalid.SubscribeScoped([self] {
        if (self) self->ReloadVideoAdButton();
    });
    // Requested after the handlers are in place, so an answer that comes at once still reaches
    // them.
    if (!videoAdController->IsAvailable()) videoAdController->RequestRewardedVideoAd();
}

void UISurpriseLevelPopup::Editor_EndSeasonSoon() {
    if (!surpriseCampaignProgression) return;
    // A second in the past, as a season exactly at its end does not count as ended yet.
    surpriseCampaignProgression->Persistence().SetSeasonEnd(
        SeasonClock::AddTicks(SeasonClock::Now(), -SeasonClock::TicksPerSecond));
    CheckEndOfSeasonFlow();
}

void UISurpriseLevelPopup::Editor_ChangeSeasonTo24Hours() {
    if (!surpriseCampaignProgression) return;
    surpriseCampaignProgression->Persistence().SetSeasonEnd(
        SeasonClock::AddTicks(SeasonClock::Now(), SeasonClock::TicksPerDay));
    UpdateUI();
}

void UISurpriseLevelPopup::OnDestroy() {
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKey_);
    backKey_ = 0;
    playClick_.Unsubscribe();
    disabledClick_.Unsubscribe();
    helpClick_.Unsubscribe();
    adWatched_.Unsubscribe();
    adFailed_.Unsubscribe();
    adValid_.Unsubscribe();
    adInvalid_.Unsubscribe();
    if (videoAdController) {
        // The handlers are off by now, so nothing the controller raises while it is disposed comes
        // back here.
        videoAdController->Dispose();
        videoAdController.reset();
    }
    if (timerRoutine.IsRunning()) StopRoutine(timerRoutine);
}

}  // namespace Quintara::Surprise
