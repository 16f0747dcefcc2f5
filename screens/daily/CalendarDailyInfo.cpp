/*
 * Fills the calendar's panel for the selected day and runs its play buttons. A move of the day
 * selector arrives as an event and goes through UpdateUI, which stores the day's state, hides the
 * pictures and buttons, writes the texts and then shows what DayPanelRules chooses, with at most
 * one button. The click handlers later work from the stored date and price. Init connects the
 * events, while InitializeRewardAd and UpdatePackageProvider bring the ad controller and the
 * month's data; without the provider a day is shown as unavailable.
 */
#include "screens/daily/CalendarDailyInfo.h"

#include <optional>
#include <stdexcept>

#include "analytics/KVAnalytics.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/daily/IDailyCampaignProgression.h"
#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "economy/ads/IRewardedAdController.h"
#include "economy/credits/ICredits.h"
#include "economy/softcurrency/CreditsNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "presentation/dailylevel/DateTimeLocalization.h"
#include "presentation/ostrellocalization/Localization.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "screens/daily/CalendarGraphics.h"
#include "screens/daily/CalendarRules.h"
#include "screens/shop/PopShopDailySceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Daily {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

namespace {

// Does nothing for a reference that is not set, so a panel may lack some of its parts. The whole
// game object is switched, and its children go with it.
void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}

void Show(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void Write(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Looked up at each use and not kept. The result may be null, and the callers in this file check
// for that.
std::shared_ptr<Campaign::IDailyCampaignProgression> DailyCampaign() {
    return GameServices::GetService<Campaign::IDailyCampaignProgression>();
}

}  // namespace

void CalendarDailyInfo::Init(CalendarGraphics& calendar,
                             std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController) {
    vipService_ = GameServices::GetService<Economy::Vip::IVipService>();
    calendarGraphics_ = Engine::Ref<CalendarGraphics>(&calendar);
    // The handlers below hold this reference and not a bare this, so an event that comes after the
    // panel is destroyed is dropped.
    Engine::Ref<CalendarDailyInfo> self(this);
    selectorMoved_ = calendar.OnMoveDaySelector.Subscribe(
        [self](KVKit::DateTime date, LevelConfigPtr level, CalendarDayState state) {
            if (self) self->OnMoveDaySelector(date, level, state);
        });
    if (PlayButton)
        playClick_ = PlayButton->onClick.Subscribe([self] {
            if (self) self->OnPlayClick();
        });
    if (PlayButtonWthSC)
        scClick_ = PlayButtonWthSC->onClick.Subscribe([self] {
            if (self) self->OnPlayButtonWithSCClick();
        });
    // The controller the calendar was opened with, if any; the panel itself holds none until
    // InitializeRewardAd.
    std::weak_ptr<Economy::Ads::IRewardedAdController> ads = videoAdController;
    // Holds the controller weakly, so the click handler does not keep it alive. A click does
    // nothing once the controller is gone or while it has no ad ready.
    if (PlayButtonWthAd)
        adClick_ = PlayButtonWthAd->onClick.Subscribe([ads] {
            if (auto controller = ads.lock())
                if (controller->IsAvailable()) controller->ShowAd();
        });
    // A first label from the daily price, before a day is selected. SetSCCost replaces it when the
    // button is shown.
    if (auto daily = DailyCampaign()) Write(playButtonWthSCLabel, std::to_string(daily->GetDailyLevelPrice()));
}

void CalendarDailyInfo::OnDestroy() {
    selectorMoved_.Unsubscribe();
    // Ends the subscription before the controller is disposed, so that nothing raised during the
    // disposal reaches this panel.
    adWatched_.Unsubscribe();
    // The panel disposes the controller it was given in InitializeRewardAd. Clearing the pointer
    // keeps a second call from disposing it again.
    if (videoAdController_) {
        videoAdController_->Dispose();
        videoAdController_.reset();
    }
}

void CalendarDailyInfo::InitializeRewardAd(std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController) {
    // The parameter is empty after the move, so the code below works on the member.
    videoAdController_ = std::move(videoAdController);
    remoteConfigService_ = GameServices::GetService<KVKit::IRemoteConfig>();
    // Without the config service the record stays unset. Then no ad is offered, and today costs
    // the ordinary daily price.
    if (remoteConfigService_)
        dailyRewardedAdRemoteConfig_ = remoteConfigService_->GetValue<DailyRewardedAdRemoteConfig>(
            Constants::RemoteConfigKeys::DailyRewardedAdRemoteConfig);
    vipService_ = GameServices::GetService<Economy::Vip::IVipService>();
    if (!videoAdController_) return;
    Engine::Ref<CalendarDailyInfo> self(this);
    adWatched_ = videoAdController_->OnAdSuccessfullyWatched.SubscribeScoped([self] {
        if (self) self->OnAdSuccessfullyWatched();
    });
    // Asks for an ad ahead of time, so that one may be ready when the button is chosen. The
    // outcome is not waited for; UpdatePlayButton asks about availability again.
    if (!videoAdController_->IsAvailable()) videoAdController_->RequestRewardedVideoAd();
}

// Only stores the provider. The panel shows the new month's data from the next move of the day
// selector on.
void CalendarDailyInfo::UpdatePackageProvider(std::shared_ptr<Campaign::PackageResourcesProvider> provider) {
    monthPackageProvider_ = std::move(provider);
}

void CalendarDailyInfo::OnMoveDaySelector(const KVKit::DateTime& date, const LevelConfigPtr& level,
                                          CalendarDayState state) {
    // Stored before the update, which compares it with today, and stored for a day without a level
    // too. Buying and starting use this date later.
    selectedDateTime_ = date;
    // Without a level or the month's data there is nothing to look up, so the day is shown as
    // Unavailable whatever state came with the event.
    if (!level || !monthPackageProvider_) {
        UpdateUI(date, std::nullopt, std::nullopt, nullptr, CalendarDayState::Unavailable);
        return;
    }
    UpdateUI(date, monthPackageProvider_->GetLevelProgress(level->Id),
             monthPackageProvider_->GetLevelSavedState(level->Id), level, state);
}

void CalendarDailyInfo::UpdateUI(const KVKit::DateTime& date,
                                 const std::optional<Persistence::LevelProgressDao>& progress,
                                 const std::optional<Persistence::LevelSaveStateDao>& saveState,
                                 const LevelConfigPtr& level, CalendarDayState state) {
    selectedState_ = state;
    // A day without a progress record counts as neither bought nor completed.
    selectLevelBought_ = progress && progress->Bought;
    const bool completed = progress && progress->Completed;
    // Means that a saved state exists for the level. It brings up the pause icon and is passed to
    // the rules as saved.
    levelWasInitialized_ = saveState.has_value();
    // The steps after the two resets mostly switch things on, so what the previous day showed has
    // to be hidden first. The fields above are set before them because the choice of button reads
    // them.
    ResetVisualStates();
    ResetButtonsStates();
    ApplyCompletedStatus(completed, progress, level, state);
    ApplyVisualStateBasedOnDayState(completed, state);
    if (PauseIcon) PauseIcon->gameObject()->SetActive(levelWasInitialized_ && state != CalendarDayState::Unavailable);
    Write(Name, DailyLevel::DateTimeLocalization::GetWeekdayFullDateLabel(date).value_or(std::string()));
    // Shows the width first: a level 15 wide and 10 high reads 15x10.
    if (state == CalendarDayState::Unavailable || !level)
        Write(Size, std::string());
    else
        Write(Size, std::to_string(level->Width()) + "x" + std::to_string(level->Height()));
    // Started last, after the texts have their new lengths.
    StartRoutine(RebuildLayout());
}

void CalendarDailyInfo::ResetVisualStates() {
    Show(ResolutionImage, false);
    Show(UnknownResolutionImage, false);
    Show(LockedResolutionImage, false);
}

void CalendarDailyInfo::ResetButtonsStates() {
    Show(PlayButton, false);
    Show(PlayButtonWthSC, false);
    Show(PlayButtonWthAd, false);
    // Empty means that no button is shown, in step with the three hidden ones above.
    shownButton_.reset();
}

// Writes the name and time texts for one of three cases: unavailable, completed, or still to be
// solved.
void CalendarDailyInfo::ApplyCompletedStatus(bool completed,
                                             const std::optional<Persistence::LevelProgressDao>& progress,
                                             const LevelConfigPtr& level, CalendarDayState state) {
    auto paint = [this](Engine::Color color) {
        if (TimerIcon) TimerIcon->color = color;
        if (TimeSpent) TimeSpent->color = color;
    };
    // Tested first, so an unavailable day stays blank even if its progress says completed.
    if (state == CalendarDayState::Unavailable) {
        Write(ResolutionText, std::string());
        paint(InvisibleLevelTimerColor);
        Write(TimeSpent, std::string());
        return;
    }
    // The name comes from the level, so a completed day without one falls through to the unknown
    // text.
    if (completed && level) {
        if (ResolutionImage && calendarGraphics_) {
            const int day = selectedDateTime_.Day;
            ResolutionImage->sprite = calendarGraphics_->DayPicture(day);
            ResolutionImage->preserveAspect = true;
        }
        Write(ResolutionText,
              OstrelLocalization::UI::Localization::Get(level->LevelNameLocaleKey()).value_or(std::string()));
        paint(CompletedLevelTimerColor);
        const auto seconds = progress ? progress->FastestTimeInSeconds : 0;
        // A completed level may have no record time. It then shows the same text as one never
        // played, not a time of zero.
        Write(TimeSpent, progress && progress->HasRecordTime()
                             ? DailyLevel::DateTimeLocalization::Beautify(std::chrono::seconds(seconds), TimeFormat)
                             : std::string(NoTimePlayed));
        return;
    }
    Write(ResolutionText, UnknownResolution);
    paint(UnknownLevelTimerColor);
    Write(TimeSpent, NoTimePlayed);
}

// Shows the picture and the button for the day. For a locked day that is not completed, and an
// unlocked one neither completed nor bought, the button comes from UpdatePlayButton. For the rest
// it comes from LookOf: an unlocked day already bought takes that way.
void CalendarDailyInfo::ApplyVisualStateBasedOnDayState(bool completed, CalendarDayState state) {
    DayPanelRules::Day day;
    day.state = state;
    day.completed = completed;
    day.bought = selectLevelBought_;
    day.saved = levelWasInitialized_;
    day.isToday = IsSelectedToday();
    day.freePlay = FreePlay();
    const auto look = DayPanelRules::LookOf(day);
    // UpdateUI has hidden the three pictures already, so only the chosen one has to be switched
    // on.
    switch (look.picture) {
        case DayPanelRules::Picture::Resolution:
            Show(ResolutionImage, true);
            break;
        case DayPanelRules::Picture::Unknown:
            Show(UnknownResolutionImage, true);
            break;
        case DayPanelRules::Picture::Locked:
            Show(LockedResolutionImage, true);
            break;
    }
    // The buttons that depend on the ad and the player's credits are chosen as the shop's return
    // chooses them.
    if (state == CalendarDayState::Locked && !completed)
        UpdatePlayButton(false);
    else if (state == CalendarDayState::Unlocked && !completed && !selectLevelBought_)
        UpdatePlayButton(false);
    else if (look.button)
        SetPlayButton(*look.button);
}

// Chooses the button from the ad offer, the saved state and free play. With fromShop the ad counts
// as not offered, so coming back from the shop does not bring up the ad button on the strength of
// an offer.
void CalendarDailyInfo::UpdatePlayButton(bool fromShop) {
    DayPanelRules::Day day;
    day.isToday = IsSelectedToday();
    day.saved = levelWasInitialized_;
    day.freePlay = FreePlay();
    day.adOffered =
        dailyRewardedAdRemoteConfig_ && dailyRewardedAdRemoteConfig_->IsActive && videoAdController_ && !fromShop;
    day.adAvailable = videoAdController_ && videoAdController_->IsAvailable();
    // An ad is offered today but none is ready, so the label gets the price from the ad record. If
    // the rules choose the currency button, SetSCCost stores that same price for the click.
    if (day.isToday && !day.saved && !day.freePlay && day.adOffered && !day.adAvailable && dailyRewardedAdRemoteConfig_)
        Write(playButtonWthSCLabel, std::to_string(dailyRewardedAdRemoteConfig_->SCCost));
    // Needed here as well as in SetPlayButton: when the rules give no button, the old one must
    // still disappear.
    ResetButtonsStates();
    if (const auto button = DayPanelRules::PlayButtonOf(day)) SetPlayButton(*button);
}

void CalendarDailyInfo::SetPlayButton(StateButton button) {
    ResetButtonsStates();
    switch (button) {
        case StateButton::PlayButton:
            Show(PlayButton, true);
            break;
        case StateButton::SCButton:
            // Has to run whenever this button is shown, since it sets the amount a click will
            // charge as well as the label.
            SetSCCost();
            Show(PlayButtonWthSC, true);
            break;
        case StateButton::AdButton:
            Show(PlayButtonWthAd, true);
            break;
        // By now the buttons are hidden and shownButton_ is empty, so an unknown value leaves the
        // panel without a button.
        default:
            throw std::out_of_range("CalendarDailyInfo::SetPlayButton: button out of range");
    }
    shownButton_ = button;
}

// Sets the label and the price from one value, so the player is charged what the button says. With
// a daily price of 100 and an ad record of 60, today costs 60 and another day 100. Without the
// campaign service the daily price is 0.
void CalendarDailyInfo::SetSCCost() {
    auto daily = DailyCampaign();
    const int dailyPrice = daily ? daily->GetDailyLevelPrice() : 0;
    // Today's price is the rewarded-ad record's when the record was read, the daily price otherwise.
    selectSCCost_ =
        IsSelectedToday() && dailyRewardedAdRemoteConfig_ ? dailyRewardedAdRemoteConfig_->SCCost : dailyPrice;
    Write(playButtonWthSCLabel, std::to_string(selectSCCost_));
}

void CalendarDailyInfo::StartSelectedDailyLevel() {
    // The scene load finishes on its own; the task need not be kept.
    if (auto daily = DailyCampaign()) (void)daily->GoToLevelScene(selectedDateTime_);
}

void CalendarDailyInfo::OnPlayClick() { StartSelectedDailyLevel(); }

void CalendarDailyInfo::OnPlayButtonWithSCClick() {
    // Decides from the stored price and the current balance. A balance that is too small leads to
    // the shop instead of a purchase.
    switch (CalendarRules::DecidePurchase(selectSCCost_, Economy::SoftCurrencyLib::GetCurrentSoftCurrency())) {
        case CalendarRules::Purchase::Buy:
            BuyDailyLevelAndStart();
            break;
        case CalendarRules::Purchase::NotEnoughCurrency:
            OpenShop();
            break;
        case CalendarRules::Purchase::Refused:
            Engine::Debug::LogError("[CalendarDailyInfo] Refused to sell a daily level at the price " +
                                    std::to_string(selectSCCost_));
            break;
    }
    // Counts each click whatever was decided above, the refused ones too. The new count is stored
    // and sent, so the first click reports 1.
    const int clicks = Persistence::KVPlayerPrefs::Get<int>(DAILY_SC_BUTTON_CLICKED, 0) + 1;
    Persistence::KVPlayerPrefs::Set<int>(DAILY_SC_BUTTON_CLICKED, clicks);
    Analytics::KVAnalytics::Instance().SendEvent(
        "daily_SC_button_clicked", {KVKit::AnalyticsParameter("count_clicks", static_cast<double>(clicks))});
}

void CalendarDailyInfo::BuyDailyLevelAndStart() {
    auto daily = DailyCampaign();
    if (!daily) return;
    // Copied, so the purchase below is made for the day that was selected at the click.
    const KVKit::DateTime date = selectedDateTime_;
    // Spends only what the balance covers, and only once the level is stored as bought (the bought
    // row is the purchase's record, saved with it, see CreditsWithRecord); a refusal leaves the
    // level unbought.
    std::optional<Campaign::DailyLevelPurchase> bought;
    // The callback's result decides about the charge: true only for Bought. A level that was
    // already bought gives false, so nothing is spent, yet it is started below.
    Economy::SoftCurrencyRecords::ConsumeWithRecord(selectSCCost_, Economy::CreditsReasons::LevelBought, [&] {
        bought = daily->BuyDailyLevel(date, false);
        return *bought == Campaign::DailyLevelPurchase::Bought;
    });
    // Still empty when the callback never ran, meaning the spending was turned down before the
    // level was touched. The player is then sent to the shop.
    if (!bought)
        OpenShop();
    else if (*bought == Campaign::DailyLevelPurchase::Bought || *bought == Campaign::DailyLevelPurchase::AlreadyBought)
        StartSelectedDailyLevel();
}

void CalendarDailyInfo::OpenShop() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) return;
    auto args = std::make_shared<Shop::PopShopDailySceneArguments>();
    Engine::Ref<CalendarDailyInfo> self(this);
    // The shop's arguments hold this action, which may run after the panel is gone; hence the
    // check on self.
    args->OnClose = [self] {
        if (self) self->CloseShop();
    };
    // Additive, so the calendar stays loaded under the shop and its panel can be updated on
    // return.
    loader->LoadScene(AssetBundleNames::PopupShop, SceneNames::PopupShop, Engine::LoadSceneMode::Additive, args);
}

// Chooses the button anew because a purchase in the shop may have changed free play. The selected
// day and its saved state are taken as they were stored.
void CalendarDailyInfo::CloseShop() { UpdatePlayButton(true); }

void CalendarDailyInfo::OnAdSuccessfullyWatched() {
    // The watched ad takes the place of the price: the level is stored as bought directly, without
    // ConsumeWithRecord, and before it is started.
    if (auto daily = DailyCampaign()) daily->BuyDailyLevel(selectedDateTime_, false);
    StartSelectedDailyLevel();
}

Engine::Routine CalendarDailyInfo::RebuildLayout() {
    // Waits until the frame ends, so the rebuild measures the texts and buttons as this frame left
    // them.
    co_await Engine::EndOfFrame();
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*gameObject());
}

// True for a VIP, or with a NoAds credit above zero. Without either service the answer is false.
bool CalendarDailyInfo::FreePlay() const {
    if (vipService_ && vipService_->IsVip()) return true;
    auto credits = Economy::KVShop::Credits();
    return credits && credits->GetCreditValue(Economy::CreditsNames::NoAds) > 0;
}

// Compares with the calendar's own Now, so the panel and the calendar agree on which day is today.
// Without a calendar no day counts as today.
bool CalendarDailyInfo::IsSelectedToday() const {
    return calendarGraphics_ && CalendarRules::IsSameDay(selectedDateTime_, calendarGraphics_->Now());
}

}  // namespace Quintara::Daily
