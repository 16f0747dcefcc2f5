/*
 * Runs the event's card: it reads score, target and lock state from the campaign progression and
 * shows the one action that fits. UpdateUI is the centre of it; ad events, the weekly reset and
 * the closed reward popup all come back to it. Clicks lead to a level, an ad, the tutorial or the
 * claim, which pays first and opens the popup afterwards. A routine started in Start ticks the
 * count-down each second. Callbacks hold a Ref to the component and test it, since they can fire
 * after it is gone.
 */
#include "screens/erase/UIErasedLevelButton.h"

#include <stdexcept>

#include "analytics/KVAnalytics.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/erase/ErasedLevelPersistence.h"
#include "campaigns/erase/ErasedLevelRemoteConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/SoftCurrencyRecords.h"
#include "economy/ads/FeedbackAdNotReady.h"
#include "economy/ads/RewardedAdController.h"
#include "economy/credits/ICredits.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/Debug.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "platform/ads/IRewardedAdapter.h"
#include "screens/erase/EventCountdown.h"
#include "screens/erase/PopupErasedRewardSceneArguments.h"
#include "screens/tutorial/UIErasedLevelTutorialPopup.h"
#include "startup/constants/AdLocations.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Erase {

using Persistence::KVPlayerPrefs;
using ServiceLocator::GameServices;

namespace {

// Empty refs are skipped, so a scene may leave parts out; BuildMapEvent, for one, links no
// QAgroup.
void Show(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
void Show(const Engine::Ref<Engine::Button>& button, bool active) {
    if (auto* b = button.Get()) b->gameObject()->SetActive(active);
}

void SendClicks(int count) {
    Analytics::KVAnalytics::Instance().SendEvent("erase_mode_button_clicked",
                                                 {KVKit::AnalyticsParameter("count_clicks", count)});
}

}  // namespace

// Runs again on every UpdateUI. The VIP service is looked up afresh each time, while the
// progression is kept once found, so one that was not available in Awake can still be picked up
// later.
void UIErasedLevelButton::SetService() {
    vipService = GameServices::GetService<Economy::Vip::IVipService>();
    if (eventCampaignProgression) return;
    if (type != EventType::ErasedMinigame) throw std::out_of_range("UIErasedLevelButton: unknown event type");
    eventCampaignProgression = GameServices::GetService<Campaign::IErasedLevelCampaignProgression>();
}

void UIErasedLevelButton::Awake() {
    SetService();
    if (eventCampaignProgression && eventCampaignProgression->RemoteConfig()) {
        // The reset day is shared static state, so it is set before the first UpdateUI and before
        // Start launches the timer that relies on the season. A missing or unreadable day leaves
        // the present value alone.
        const auto& day = eventCampaignProgression->RemoteConfig()->SeasonResetDay;
        if (day)
            if (auto parsed = Campaign::SeasonClock::ParseDayOfWeek(*day))
                Campaign::ErasedLevelPersistence::ResetEventDay = *parsed;
    }
    UpdateUI();
}

void UIErasedLevelButton::OnEnable() {
    Engine::Ref<UIErasedLevelButton> self(this);
    // Subscriptions are kept in clickListeners_ and dropped in OnDisable. Without that pairing,
    // enabling the card again would add a second listener to each button, and one click would act
    // twice.
    auto bind = [&](const Engine::Ref<Engine::Button>& button, void (UIErasedLevelButton::*handler)()) {
        if (auto* b = button.Get())
            clickListeners_.push_back(b->onClick.Subscribe([self, handler] {
                if (self) (self.Get()->*handler)();
            }));
    };
    bind(HelpButton, &UIErasedLevelButton::OnClickHelp);
    bind(eventPlayButton, &UIErasedLevelButton::LoadHardLevel);
    bind(eventDisableButton, &UIErasedLevelButton::ShowAdNotReady);
    bind(eventAdsButton, &UIErasedLevelButton::TryLoadAd);
    bind(reclaimReward, &UIErasedLevelButton::OnReclaimReward);
}

void UIErasedLevelButton::OnDisable() {
    // The listeners go before the controller whose events they hang on. Afterwards the controller
    // is null, which SetPlayButton treats as no ad being ready.
    clickListeners_.clear();
    adListeners_.clear();
    if (videoAdController) {
        videoAdController->Dispose();
        videoAdController.reset();
    }
}

void UIErasedLevelButton::Start() {
    timerRoutine = StartRoutine(UpdateTimer());
    // The tutorial opens by itself once, and the flag is cleared after it. This flag lives in the
    // event's persistence and is separate from isFirstTime(), a player preference that decides
    // which button shows.
    if (eventCampaignProgression && eventCampaignProgression->Persistence().FirstTime()) {
        OpenTutorial();
        eventCampaignProgression->Persistence().SetFirstTime(false);
    }
    if (auto* text = starsToUnlockText.Get())
        text->text = std::to_string(eventCampaignProgression && eventCampaignProgression->RemoteConfig()
                                        ? eventCampaignProgression->RemoteConfig()->StarsToUnlock
                                        : 0);
}

// A preference that was never stored counts as the first time.
bool UIErasedLevelButton::isFirstTime() const { return KVPlayerPrefs::Get(IS_FIRST_TIME_ON_ERASE_MODE, true); }
int UIErasedLevelButton::clicks() const { return KVPlayerPrefs::Get(ERASE_MODE_BUTTON_CLICKED, 0); }

int UIErasedLevelButton::Score() const {
    return eventCampaignProgression ? eventCampaignProgression->Persistence().CurrentScore() : 0;
}

int UIErasedLevelButton::Target() const {
    return eventCampaignProgression && eventCampaignProgression->RemoteConfig()
               ? eventCampaignProgression->RemoteConfig()->ToCompletePoints
               : 0;
}

// VIP status is enough by itself; otherwise a positive NoAds credit is needed, and without a
// credits service the answer is no.
bool UIErasedLevelButton::PlaysWithoutAd() const {
    if (vipService && vipService->IsVip()) return true;
    auto credits = Economy::KVShop::Credits();
    return credits && credits->GetCreditValue(Economy::CreditsNames::NoAds) > 0;
}

// The order matters: UpdateScore may show the claim button, and SetPlayButton, which hides all
// four buttons before choosing, has the last word. With no progression, score and target are both
// 0 and count as reached, but enabled is false and the claim button disappears again.
void UIErasedLevelButton::UpdateUI() {
    SetService();
    UpdateScore();
    const bool enabled = eventCampaignProgression && eventCampaignProgression->IsEnabled();
    // A null material gives an image its normal look back.
    for (const auto& ref : grayableImages)
        if (auto* image = ref.Get()) image->material = enabled ? nullptr : GrayscaleMaterial;
    SetPlayButton(enabled);
    Show(startBlock, !enabled);
    Show(timerHolder, enabled);
}

void UIErasedLevelButton::UpdateScore() {
    // Below the target the score line shows, at it the claim button in its place.
    const int value = Score(), target = Target();
    // Equal is enough: with a target of 100, a score of 99 reads 99/100 and a score of 100 brings
    // the claim button.
    const bool reached = value >= target;
    Show(scoreHolder, !reached);
    Show(reclaimReward, reached);
    if (!reached) {
        score = std::to_string(value) + "/" + std::to_string(target);
        if (auto* text = currentScore.Get()) text->text = score;
    }
}

// Shows at most one action. The order of the tests is the priority: a first-time player gets the
// plain play button even with the target reached, a waiting reward comes before any new level, and
// an ad is asked for only when neither VIP nor a credit spares it. An inactive event shows none.
void UIErasedLevelButton::SetPlayButton(bool active) {
    for (const auto* button : {&eventPlayButton, &eventDisableButton, &eventAdsButton, &reclaimReward})
        Show(*button, false);
    if (!active) return;
    if (isFirstTime()) {
        Show(eventPlayButton, true);
    } else if (Score() >= Target()) {
        Show(reclaimReward, true);
        // OnReclaimReward switched the button off, so it has to be made clickable again for the
        // next claim.
        if (auto* b = reclaimReward.Get()) b->interactable = true;
    } else if (PlaysWithoutAd()) {
        Show(eventPlayButton, true);
    } else if (videoAdController && videoAdController->IsAvailable()) {
        Show(eventAdsButton, true);
    } else {
        Show(eventDisableButton, true);
    }
}

// The common end of three ways in: the play button, TryLoadAd when no ad is needed, and a fully
// watched ad. Each raises the stored click count, so after 4 clicks the event sends 5.
void UIErasedLevelButton::LoadHardLevel() {
    if (eventCampaignProgression) eventCampaignProgression->LoadRandomLevel();
    const int count = clicks() + 1;
    KVPlayerPrefs::Set(ERASE_MODE_BUTTON_CLICKED, count);
    SendClicks(count);
}

void UIErasedLevelButton::TryLoadAd() {
    // Asked again at the click, because VIP status or credits may have changed since the button
    // was shown.
    if (!vipService || PlaysWithoutAd()) {
        LoadHardLevel();
        return;
    }
    // ShowAd does not load the level here; that follows from the controller's success event, wired
    // in SetupVideoAd.
    if (videoAdController && videoAdController->IsAvailable()) videoAdController->ShowAd();
}

void UIErasedLevelButton::ShowAdNotReady() { Economy::Ads::FeedbackAdNotReady::Show(); }

void UIErasedLevelButton::OnReclaimReward() {
    if (!eventCampaignProgression) return;
    auto args = std::make_shared<PopupErasedRewardSceneArguments>();
    Engine::Ref<UIErasedLevelButton> self(this);
    // When the popup has closed, the score is already back at 0, so this refresh replaces the
    // claim button with the next action.
    args->OnClose = [self] {
        if (self) self->UpdateUI();
    };
    args->rewardAmount =
        eventCampaignProgression->RemoteConfig() ? eventCampaignProgression->RemoteConfig()->ScReward : 0;
    // Switched off before anything is paid, so a second tap while the popup loads cannot claim
    // again.
    if (auto* b = reclaimReward.Get()) b->interactable = false;
    // The score back at 0 is the claim's record: both are saved now, the coins first (see
    // CreditsWithRecord), so however the popup is closed or the game ends, the claim is never lost.
    auto progression = eventCampaignProgression;
    // The lambda holds its own copy of the progression and does not depend on this component.
    Economy::SoftCurrencyRecords::AwardWithRecord(args->rewardAmount, Economy::CreditsReasons::ErasedMinigameReward,
                                                  [progression] {
                                                      progression->Persistence().SetCurrentScore(0);
                                                      return true;
                                                  });
    // The popup gets the same arguments object whose amount was just awarded, so the number shown
    // matches the number paid.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->LoadScene(Constants::AssetBundleNames::PopupRewardErasedLevel,
                          Constants::SceneNames::PopupRewardErasedLevel, Engine::LoadSceneMode::Additive, args);
    // A claim reports the stored count without raising it.
    SendClicks(clicks());
}

void UIErasedLevelButton::RestEvent() { UpdateUI(); }

Engine::Routine UIErasedLevelButton::UpdateTimer() {
    // One step a second. The reset sets the score back to 0 once when the week's day has come and
    // moves the end a week on, so the count-down never runs out without a pause.
    while (eventCampaignProgression) {
        auto& persistence = eventCampaignProgression->Persistence();
        // The reset is checked before the text is written, so the label shows the new week's time
        // in the same step, and RestEvent redraws the card with the cleared score.
        if (persistence.ResetWhenSeasonEnds()) RestEvent();
        if (auto* text = timerText.Get())
            text->text = EventCountdownText(persistence.TimeLeftForEndOfSeason(), TimerFormat);
        co_await Engine::WaitForSeconds(1.0f);
    }
}

void UIErasedLevelButton::OpenTutorial() {
    if (type != EventType::ErasedMinigame) throw std::out_of_range("UIErasedLevelButton: unknown event type");
    Tutorial::UIErasedLevelTutorialPopup::Open();
}

void UIErasedLevelButton::OnClickHelp() { OpenTutorial(); }

void UIErasedLevelButton::SetupVideoAd() {
    auto adapter = GameServices::GetService<Platform::Zandrel::IRewardedAdapter>();
    // Without an adapter there is no controller, and the card gets by without the ads button.
    if (!adapter) return;
    videoAdController =
        std::make_shared<Economy::Ads::RewardedAdController>(adapter, Constants::AdLocations::EraseMode);
    Engine::Ref<UIErasedLevelButton> self(this);
    auto call = [self](void (UIErasedLevelButton::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    adListeners_.push_back(
        videoAdController->OnAdSuccessfullyWatched.SubscribeScoped(call(&UIErasedLevelButton::LoadHardLevel)));
    adListeners_.push_back(
        videoAdController->OnFailedToWatchAd.SubscribeScoped(call(&UIErasedLevelButton::OpenVideoAdFailPopup)));
    // Both answers to a request redraw the card: a valid one swaps the disabled button for the ads
    // button, an invalid one leaves the disabled button in place.
    adListeners_.push_back(videoAdController->OnAdRequestValid.SubscribeScoped(call(&UIErasedLevelButton::UpdateUI)));
    adListeners_.push_back(videoAdController->OnAdRequestInvalid.SubscribeScoped(call(&UIErasedLevelButton::UpdateUI)));
    // Requested last, so that the listeners are in place even if the answer comes at once.
    if (!videoAdController->IsAvailable()) videoAdController->RequestRewardedVideoAd();
}

void UIErasedLevelButton::SetQA() {
    Show(QAgroup, true);
    Engine::Ref<UIErasedLevelButton> self(this);
    if (auto* toggle = QADesableAdToggle.Get())
        qaListeners_.push_back(toggle->onValueChanged.Subscribe([self](bool) {
            if (self) self->UpdateUI();
        }));
    if (auto* zero = QAZeroPointsButton.Get())
        qaListeners_.push_back(zero->onClick.Subscribe([self] {
            if (!self) return;
            self->QACompleCurrentScore(false);
            self->UpdateUI();
        }));
    if (auto* complete = QACompleButtons.Get())
        qaListeners_.push_back(complete->onClick.Subscribe([self] {
            if (!self) return;
            self->QACompleCurrentScore(true);
            self->UpdateUI();
        }));
}

// Follows the pattern of SetPlayButton, but the caller says whether the event is complete instead
// of the score. The toggle ranks above VIP and credits, and no branch shows the ads button.
void UIErasedLevelButton::QA(bool active, bool completeEvent) {
    for (const auto* button : {&eventPlayButton, &eventDisableButton, &eventAdsButton, &reclaimReward})
        Show(*button, false);
    if (!active) return;
    const bool adsOff = QADesableAdToggle && QADesableAdToggle->IsOn();
    if (isFirstTime())
        Show(eventPlayButton, true);
    else if (completeEvent)
        Show(reclaimReward, true);
    else if (adsOff)
        Show(eventDisableButton, true);
    else if (PlaysWithoutAd())
        Show(eventPlayButton, true);
    else
        Show(eventDisableButton, true);
}

void UIErasedLevelButton::QACompleCurrentScore(bool complete) {
    // Completing sets the score exactly to the target, which UpdateScore already counts as
    // reached. The card is not redrawn here; the callers do that.
    if (eventCampaignProgression) eventCampaignProgression->Persistence().SetCurrentScore(complete ? Target() : 0);
}

}  // namespace Quintara::Erase
