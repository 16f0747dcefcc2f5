/*
 * Runs the end-of-level screen from the win to the scene that follows it. Initialize takes the
 * level's campaign, package and board; SetupLevelCompletion then turns them into times, rewards,
 * buttons and timeline clips, and Play shows the panel and starts the master timeline. A button or
 * the back key ends the coin flight and, except on a surprise level, passes through a VIP offer
 * and an ad before the flow that changes scene. Offers and ads finish later through callbacks,
 * which therefore hold the screen by Ref and check it first. The setup steps share fields such as
 * levelFinishedRewardValue and newPackageUnlocked_, so their order matters.
 */
#include "puzzle/endscreen/NonogramEndGame.h"

#include <algorithm>

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "campaigns/PackageResourcesProvider.h"
#include "campaigns/surprise/SurpriseLevelPersistence.h"
#include "campaigns/surprise/SurpriseLevelRemoteConfig.h"
#include "economy/CreditsReasons.h"
#include "economy/NonogramRewardLib.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/ads/AdvertisementRemoteConfig.h"
#include "economy/ads/FeedbackAdNotReady.h"
#include "economy/ads/RewardedAdController.h"
#include "engine/core/Debug.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "presentation/audio/IBgmController.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/timeline/DirectorTrack.h"
#include "presentation/timeline/FillSliderExtensionTrack.h"
#include "presentation/timeline/RevealImageExtensionTrack.h"
#include "presentation/timeline/TextTrack.h"
#include "presentation/timeline/TimelineTrackFinderLib.h"
#include "puzzle/analytics/PackFinished.h"
#include "puzzle/endscreen/EndGameLevelResultsInfoGraphics.h"
#include "puzzle/endscreen/EndGameOfferGate.h"
#include "puzzle/endscreen/EndGamePackUnlockGraphics.h"
#include "puzzle/endscreen/EndGameScreen.h"
#include "puzzle/endscreen/EndGameTopHudInfoGraphics.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/vip/VipOfferPopupGraphics.h"
#include "startup/constants/AdLocations.h"
#include "startup/constants/TutorialConstants.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"

namespace Quintara::Nonogram {

using Campaign::CampaignType;
using ServiceLocator::GameServices;
using Timeline::TimelineTrackFinderLib;

namespace {
const std::string& kEndGameInGameLocation = Constants::AdLocations::EndGameInGameInterstitial;
const std::string& kEndGameLevelSelectionLocation = Constants::AdLocations::EndGameLevelSelectionInterstitital;

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// Switches the button's whole game object, so its label and badges vanish with it, and accepts an
// unset reference like the overload above.
void SetActive(const Engine::Ref<Engine::Button>& button, bool active) {
    if (button) button->gameObject()->SetActive(active);
}
// A flow of the screen as a callback that does nothing once the screen is gone.
std::function<void()> Flow(NonogramEndGame* screen, void (NonogramEndGame::*flow)()) {
    // The Ref is captured instead of the raw pointer because an offer or ad may close after the
    // scene has dropped the screen.
    return [self = Engine::Ref<NonogramEndGame>(screen), flow] {
        if (self) (self.Get()->*flow)();
    };
}
// Whatever should follow the offer has to be in onClose: this call returns without waiting for the
// player to close the popup.
void OpenAllPerksOffer(std::function<void()> onClose) {
    auto args = std::make_shared<Vip::VipOfferPopupSceneArgs>();
    args->BackCallback = std::move(onClose);
    Vip::VipOfferPopupGraphics::OpenPopup(Vip::VipOfferPopupGraphics::VipOfferType::ShowAllPerks, std::move(args));
}
}  // namespace

int NonogramEndGame::completedLevelsCountWithoutVipOffer() {
    return Persistence::KVPlayerPrefs::Get<int>(CompletedLevelCountWithoutVipOfferKey, 0);
}

void NonogramEndGame::SetCompletedLevelsCountWithoutVipOffer(int value) {
    Persistence::KVPlayerPrefs::Set<int>(CompletedLevelCountWithoutVipOfferKey, value);
}

// Decides whether the next level is locked behind a rewarded ad. Each early return leaves
// mustWatchAdForNextLevel false and both badges hidden, so the next button works normally. The
// lock needs a VIP service that reports a player without VIP, the remote switch, a Classic
// campaign, a package that is not VIP, and a next level not yet bought. It reads the campaign and
// package, so Initialize must come first.
void NonogramEndGame::SetupNextLevelVideoAd() {
    SetActive(videoAdActiveBadge, false);
    SetActive(videoAdInactiveBadge, false);
    mustWatchAdForNextLevel = false;
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    if (!vip || vip->IsVip() || !Economy::Ads::ProgressionAdLockConfig::Load().IsEnabled) return;
    if (!campaignProgression || campaignProgression->Type() != CampaignType::Classic) return;
    if (!packageResourcesProvider || packageResourcesProvider->IsVip()) return;
    const auto next = packageResourcesProvider->GetNextLevelConfigAfterCurrent();
    if (!next || packageResourcesProvider->GetLevelProgressWithDefault(next->Id).Bought) return;
    // Without an ad network there is no ad to unlock the level with: it stays open.
    auto controller = Economy::Ads::RewardedAdController::ForRegisteredAdapter(
        Constants::AdLocations::ProgressionNextLevelRewardedAdLocation);
    if (!controller) return;
    // Raised only now that a controller exists, since OnNextLevelButtonPressed sends the player
    // into the ad flow whenever this is set.
    mustWatchAdForNextLevel = true;
    nextLevelAdController = controller;
    const Engine::Ref<NonogramEndGame> self(this);
    adListeners_.push_back(controller->OnFailedToWatchAd.SubscribeScoped([self] {
        if (self) self->OpenLevelRewardAdFailPopup();
    }));
    adListeners_.push_back(controller->OnAdRequestValid.SubscribeScoped([self] {
        if (!self) return;
        SetActive(self->videoAdActiveBadge, true);
        SetActive(self->videoAdInactiveBadge, false);
    }));
    adListeners_.push_back(controller->OnAdRequestInvalid.SubscribeScoped([self] {
        if (!self) return;
        SetActive(self->videoAdActiveBadge, false);
        SetActive(self->videoAdInactiveBadge, true);
    }));
    // The listeners above are in place before the request, so even an immediate answer switches
    // the badges. Until an answer comes the inactive badge shows that no ad is loaded.
    if (!controller->IsAvailable()) {
        SetActive(videoAdInactiveBadge, true);
        controller->RequestRewardedVideoAd();
    }
}

// IsFirstTimeCompleting must already be set, because it is handed on to the top card here. The
// other setup methods rely on the fields stored below. For the reveal, a picture 15 rows high gets
// 10 steps, one of 5 rows gets 5, and the lower bound keeps at least one step.
void NonogramEndGame::Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                                 std::shared_ptr<Campaign::PackageResourcesProvider> package, NonogramGameMode mode,
                                 std::shared_ptr<NonogramBoard> levelBoard) {
    campaignProgression = std::move(campaign);
    packageResourcesProvider = std::move(package);
    nonogramGameMode = mode;
    board = std::move(levelBoard);
    if (topHudInfoGraphics)
        topHudInfoGraphics->Initialize(campaignProgression, packageResourcesProvider, IsFirstTimeCompleting);
    if (resultsInfoGraphics) resultsInfoGraphics->Initialize(campaignProgression, packageResourcesProvider);
    if (packUnlockGraphics) packUnlockGraphics->Initialize(campaignProgression, packageResourcesProvider);
    // The picture is revealed in as many steps as it has rows, ten at most.
    if (masterDirector && board && board->LevelConfig())
        if (auto reveal = TimelineTrackFinderLib::GetTrackClipAsset<Timeline::RevealImageExtensionTrack,
                                                                    Timeline::RevealImageExtensionClip>(
                masterDirector->playableAsset.get(), EndGameScreen::RevealImageTrackName))
            reveal->imageRevealSteps = std::clamp(board->LevelConfig()->Height(), 1, 10);
    // The expert colour needs both the Default mode and an Expert campaign; another mode played
    // from an Expert campaign keeps the gold particles.
    if (starParticleRenderer) {
        const bool expert = mode == NonogramGameMode::Default && campaignProgression &&
                            campaignProgression->Type() == CampaignType::Expert;
        starParticleRenderer->color =
            expert ? topHudInfoGraphics->expertStartTextColor : Engine::Color{1.0f, 0.78f, 0.24f, 1.0f};
    }
}

// Gathers what EndGameRules needs to decide, read afresh on each call so that the button flows
// judge the state at the time of the tap. Outside a map campaign, or when there is no next
// package, the next-package fields keep the defaults of the struct.
EndGameRules::Completion NonogramEndGame::CompletionFacts() const {
    EndGameRules::Completion facts;
    facts.isFirstTimeCompleting = IsFirstTimeCompleting;
    facts.packageCompleted = packageResourcesProvider && packageResourcesProvider->IsCompleted();
    auto map = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(campaignProgression);
    facts.isMapCampaign = map != nullptr;
    auto vip = GameServices::GetService<Economy::Vip::IVipService>();
    facts.isVip = vip && vip->IsVip();
    if (map && packageResourcesProvider) {
        if (auto next = map->GetNextPackageResourcesProvider(packageResourcesProvider)) {
            facts.hasNextPackage = true;
            facts.nextPackageUnlocked = map->IsPackageUnlocked(next->Id);
            facts.nextPackageHasCompletedLevel = next->GetPackageProgression().CurrentCompletedLevels > 0;
        }
    }
    return facts;
}

bool NonogramEndGame::FirstTimeCompletingPackage() const {
    return EndGameRules::FirstTimeCompletingPackage(CompletionFacts());
}

// Call after Initialize and before Play. The order inside matters: the reward step sets
// levelFinishedRewardValue, which SetupCoinFlight reads, and the package check sets
// newPackageUnlocked_, which SetupUnlockClip reads.
void NonogramEndGame::SetupLevelCompletion(int bestTimeSeconds) {
    // A missing key reads as 0, so the first completion stores 1. Replays are counted too, as
    // nothing here looks at IsFirstTimeCompleting.
    SetCompletedLevelsCountWithoutVipOffer(completedLevelsCountWithoutVipOffer() + 1);
    const auto facts = CompletionFacts();
    // The short circuit matters: SetUnlockedPackage runs only when the rules report a new package
    // and the card exists, and its result has the last word. If it returns false, the unlock
    // timeline is skipped as if nothing had been unlocked.
    newPackageUnlocked_ =
        EndGameRules::NewPackageUnlocked(facts) && packUnlockGraphics && packUnlockGraphics->SetUnlockedPackage();

    // The division drops the remainder, so an elapsed count of 125999 gives 125. Without a board
    // the time is 0.
    const long long playSeconds = board ? board->ElapsedTime().count() / 1000 : 0;
    // Capped one below NoRecordTime, so that a very long game can't be mistaken for the value that
    // marks a missing record. The minimum is taken in long long, before the cast, so the narrowing
    // can't overflow. The result card still receives the uncapped playSeconds.
    const int play = static_cast<int>(std::min<long long>(playSeconds, EndGameRules::NoRecordTime - 1));
    bestSeconds_ = EndGameRules::BestTimeSeconds(play, bestTimeSeconds);
    newBest_ = EndGameRules::IsNewBest(play, bestTimeSeconds);
    if (resultsInfoGraphics) resultsInfoGraphics->SetTimes(playSeconds, bestSeconds_, newBest_);

    const CampaignType type = campaignProgression ? campaignProgression->Type() : CampaignType::Classic;
    const bool mapType = type == CampaignType::Classic || type == CampaignType::Expert;
    if (mapType && topHudInfoGraphics && topHudInfoGraphics->crownFull) {
        // Removed destroys the object, so a timeline can't bring the crown back; LeftToTimeline
        // keeps it in whatever state the scene gave it. Daily and surprise levels don't reach this
        // switch.
        switch (EndGameRules::CrownState(facts)) {
            case EndGameRules::Crown::Removed:
                Engine::Destroy(topHudInfoGraphics->crownFull.Get());
                break;
            case EndGameRules::Crown::Shown:
                topHudInfoGraphics->crownFull->SetActive(true);
                break;
            case EndGameRules::Crown::LeftToTimeline:
                break;
        }
    }
    // Erase mode has its own reward text and ignores the campaign type when choosing buttons, so
    // the two setups are alternatives and not steps that build on each other.
    if (nonogramGameMode == NonogramGameMode::Erase)
        SetupByGameMode();
    else {
        SetupRewardsByGameType();
        SetupButtonsByGameType();
    }
    SetupCoinFlight();
    SetupProgressClips();
    SetupUnlockClip();
}

// Shows one kind of reward: season points on a surprise level, coins on a first win, nothing on a
// replay. The surprise and replay branches return before levelFinishedRewardValue is assigned;
// nothing is paid out here, the values only feed the texts, the coin flight and the video reward.
void NonogramEndGame::SetupRewardsByGameType() {
    SetActive(eraseModePointsRewardParent, false);
    const CampaignType type = campaignProgression ? campaignProgression->Type() : CampaignType::Classic;
    if (type == CampaignType::Surprise) {
        SetActive(rewardArea, true);
        SetActive(scRewardParent, false);
        SetActive(brainPointsRewardParent, true);
        // The points this win added to the season's score (the level screen added them).
        const auto surprise = std::dynamic_pointer_cast<Campaign::ISurpriseCampaignProgression>(campaignProgression);
        const int points = surprise && surprise->RemoteConfig() ? surprise->RemoteConfig()->BrainPoints : 0;
        if (brainPointsReward) brainPointsReward->text = "+" + std::to_string(points);
        if (surprise && topHudInfoGraphics && topHudInfoGraphics->eventScoreText)
            topHudInfoGraphics->eventScoreText->text = std::to_string(surprise->Persistence().CurrentScore());
        return;
    }
    const auto level = board ? board->LevelConfig() : nullptr;
    const int reward = level ? Economy::NonogramRewardLib::GetLevelReward(level->CellCount()) : 0;
    videoRewardValue = level ? Economy::NonogramRewardLib::GetLevelVideoAdReward(level->CellCount()) : 0;
    // The video reward has been computed by now, but the whole area is hidden and the coin flight
    // will be removed by SetupCoinFlight, which tests the same flag.
    if (!IsFirstTimeCompleting) {
        SetActive(rewardArea, false);
        return;
    }
    SetActive(scRewardParent, true);
    SetActive(brainPointsRewardParent, false);
    // SetupCoinFlight subtracts this from the balance to find where the counter starts, so it must
    // be the amount that was paid for the level.
    levelFinishedRewardValue = reward;
    if (rewardValueText) rewardValueText->text = "+" + std::to_string(levelFinishedRewardValue);
    if (videoRewardValueText) videoRewardValueText->text = "+ " + std::to_string(videoRewardValue);
}

// Hides the type-specific buttons first and then opens one: the surprise button, the calendar, or
// next level for the remaining types. Level select is bound in each case. The video button stays
// hidden until its ad reports that it is ready.
void NonogramEndGame::SetupButtonsByGameType() {
    SetActive(nextSceneButton, false);
    SetActive(calendarButton, false);
    SetActive(screenShareButton, false);
    SetActive(surpriseLevelNextButton, false);
    SetActive(videoAdButton, false);
    Bind(levelSelectButton, levelSelectClicked_, &NonogramEndGame::OnLevelSelectButtonPressed);
    const CampaignType type = campaignProgression ? campaignProgression->Type() : CampaignType::Classic;
    if (type == CampaignType::Surprise) {
        SetActive(surpriseLevelNextButton, true);
        Bind(surpriseLevelNextButton, surpriseClicked_, &NonogramEndGame::OnSurpriseButtonPressed);
    } else if (type == CampaignType::Daily) {
        SetActive(calendarButton, true);
        Bind(calendarButton, calendarClicked_, &NonogramEndGame::OnCalendarButtonPressed);
    } else {
        SetActive(nextSceneButton, true);
        Bind(nextSceneButton, nextClicked_, &NonogramEndGame::OnNextLevelButtonPressed);
    }
}

// The Erase mode counterpart of the two methods above. It computes the reward on replays as well,
// so the text always has a value; whether coins fly is still decided by IsFirstTimeCompleting in
// SetupCoinFlight. The forward button is next level, even when the campaign is Daily or Surprise.
void NonogramEndGame::SetupByGameMode() {
    SetActive(starHolder, false);
    SetActive(dailyHeader, false);
    SetActive(progressBar, false);
    SetActive(rewardArea, true);
    SetActive(scRewardParent, false);
    SetActive(brainPointsRewardParent, false);
    const auto level = board ? board->LevelConfig() : nullptr;
    levelFinishedRewardValue = level ? Economy::NonogramRewardLib::GetLevelReward(level->CellCount()) : 0;
    if (eraseModePointsRewardText) eraseModePointsRewardText->text = std::to_string(levelFinishedRewardValue);
    SetActive(calendarButton, false);
    SetActive(screenShareButton, false);
    SetActive(surpriseLevelNextButton, false);
    SetActive(videoAdButton, false);
    SetActive(nextSceneButton, true);
    Bind(levelSelectButton, levelSelectClicked_, &NonogramEndGame::OnLevelSelectButtonPressed);
    Bind(nextSceneButton, nextClicked_, &NonogramEndGame::OnNextLevelButtonPressed);
}

void NonogramEndGame::SetupCoinFlight() {
    // The balance already holds this level's reward (the level screen paid it).
    const int current = Economy::SoftCurrencyLib::GetCurrentSoftCurrency();
    const bool flies = IsFirstTimeCompleting && levelFinishedRewardValue > 0 && currencyToTarget;
    // The counter is set back by the reward so that the flight can bring it up to the true
    // balance: with 150 coins held and a reward of 20 it starts at 130. Without a flight it shows
    // 150 at once.
    if (currencyHolder) currencyHolder->SetHolderValue(flies ? current - levelFinishedRewardValue : current, true);
    if (flies) {
        auto& params = currencyToTarget->AnimationParams;
        params.CurrencyDelta = levelFinishedRewardValue;
        params.IsConsumingCurrency = false;
        params.HolderGraphics = currencyHolder;
        // With no icon to aim at, the target already set in the parameters is kept.
        if (currencyHolder && currencyHolder->CurrencyIcon) params.TargetPosition = currencyHolder->CurrencyIcon;
        params.InitialPosition = coinsFrom;
    } else if (currencyToTarget) {
        // The reference is cleared together with the object, and DisableCurrencyAudioSource takes
        // an empty one to mean that there is no flight to stop.
        Engine::Destroy(currencyToTarget->gameObject());
        currencyToTarget.Reset();
    }
}

// Writes the before and after values of this win into the clips of the progress timeline. It must
// run before that timeline plays and after the top card's Initialize, whose finished values it
// overwrites with the starting ones.
void NonogramEndGame::SetupProgressClips() {
    const CampaignType type = campaignProgression ? campaignProgression->Type() : CampaignType::Classic;
    const bool mapType = type == CampaignType::Classic || type == CampaignType::Expert;
    auto map = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(campaignProgression);
    if (!IsFirstTimeCompleting || !mapType || !map || !packageResourcesProvider) {
        // Without progress to animate the director is destroyed with its object, so the values
        // that Initialize wrote to the top card stand.
        if (starProgressDirector) Engine::Destroy(starProgressDirector->gameObject());
        starProgressDirector.Reset();
        return;
    }
    if (!starProgressDirector) return;
    const auto progression = packageResourcesProvider->GetPackageProgression();
    const auto clips =
        EndGameRules::Progress(progression.CurrentCompletedLevels, progression.TotalLevelCount, map->CurrentStars());
    const auto* timeline = starProgressDirector->playableAsset.get();
    // Clips are looked up by track name; if one is renamed or removed in the timeline, that value
    // is left out and the others are still set.
    if (auto fill = TimelineTrackFinderLib::GetTrackClipAsset<Timeline::FillSliderExtensionTrack,
                                                              Timeline::FillSliderExtensionClip>(
            timeline, FillSliderExtensionTrackName)) {
        fill->StartFill = clips.fillFrom;
        fill->TargetFill = clips.fillTo;
    }
    if (auto stars = TimelineTrackFinderLib::GetTrackClipAsset<Timeline::TextTrack, Timeline::TextIntLerpClip>(
            timeline, StarCountTextTrackName)) {
        stars->Start = clips.starsFrom;
        stars->End = clips.starsTo;
    }
    if (auto levels = TimelineTrackFinderLib::GetTrackClipAsset<Timeline::TextTrack, Timeline::TextIntLerpClip>(
            timeline, PackageCompletionTrackName)) {
        levels->Start = clips.levelsFrom;
        levels->End = clips.levelsTo;
    }
    // The counters start from the values before this completion.
    if (topHudInfoGraphics) {
        // Without this the bar and counters would show the final values until their clips begin,
        // then jump back.
        if (topHudInfoGraphics->progressBarSlider)
            topHudInfoGraphics->progressBarSlider->SetValueWithoutNotify(clips.fillFrom);
        if (topHudInfoGraphics->starCounter) topHudInfoGraphics->starCounter->text = std::to_string(clips.starsFrom);
        if (topHudInfoGraphics->levelCounter) topHudInfoGraphics->levelCounter->text = std::to_string(clips.levelsFrom);
    }
}

// The skip clip jumps over the unlock part of the timeline, so it is active exactly when no
// package was unlocked. newPackageUnlocked_ must be final by now.
void NonogramEndGame::SetupUnlockClip() {
    if (!unlockPackDirector) return;
    if (auto skip = TimelineTrackFinderLib::GetTrackClipAsset<Timeline::DirectorTrack, Timeline::GotoClip>(
            unlockPackDirector->playableAsset.get(), UnlockPackSkipTrackName))
        skip->IsActive = !newPackageUnlocked_;
}

void NonogramEndGame::Play() {
    if (playRequested_) return;  // a level ends once; a second call would register the back key twice
    playRequested_ = true;
    if (panel) panel->SetActive(true);
    StartRoutine(PlaySequence());
}

// The panel is already active while this waits for two frame ends. Until hasStarted_ is set no
// back key is registered, and OnDestroy uses the flag to tell whether there is one to give up.
Engine::Routine NonogramEndGame::PlaySequence() {
    co_await Engine::EndOfFrame();
    co_await Engine::EndOfFrame();
    hasStarted_ = true;
    if (auto bgm = GameServices::GetService<Audio::IBgmController>()) bgm->StopBgm(true);
    // This callback holds a raw this, unlike the button handlers, so OnDestroy has to deregister
    // it before the screen goes away. It takes the same path as the level select button.
    backKeyHandle_ =
        KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent([this] { OnLevelSelectButtonPressed(); }, this);
    if (masterDirector) masterDirector->Play();
}

// Drops the former subscription before making a new one, so binding again replaces the handler and
// a tap doesn't run it twice. That happens even when the button is unset.
void NonogramEndGame::Bind(Engine::Ref<Engine::Button>& button, Engine::Subscription& subscription,
                           void (NonogramEndGame::*handler)()) {
    subscription.Unsubscribe();
    if (!button) return;
    Engine::Ref<NonogramEndGame> self(this);
    subscription = button->onClick.Subscribe([self, handler] {
        if (self) (self.Get()->*handler)();
    });
}

// Each button handler calls this first. Destroying the flight would leave the counter at a value
// partway up, so it is set to the real balance. A second call finds the reference empty and
// returns.
void NonogramEndGame::DisableCurrencyAudioSource() {
    // The coins still in the air go quiet with their flight; the counter shows the balance.
    if (!currencyToTarget) return;
    Engine::Destroy(currencyToTarget->gameObject());
    currencyToTarget.Reset();
    if (currencyHolder) currencyHolder->SetHolderValue(Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), true);
}

// A locked next level goes to the rewarded ad flow, which makes its own VIP offer check and shows
// no interstitial. An open one goes through the usual offer and interstitial.
void NonogramEndGame::OnNextLevelButtonPressed() {
    DisableCurrencyAudioSource();
    if (mustWatchAdForNextLevel) {
        TryToShowNextLevelRewardedAd();
        return;
    }
    TryToShowOffersWithCallback(Flow(this, &NonogramEndGame::RunNextLevelFlow), kEndGameInGameLocation);
}

// Serves both the button and the back key.
void NonogramEndGame::OnLevelSelectButtonPressed() {
    DisableCurrencyAudioSource();
    TryToShowOffersWithCallback(Flow(this, &NonogramEndGame::RunLevelSelectFlow), kEndGameLevelSelectionLocation);
}

void NonogramEndGame::OnCalendarButtonPressed() {
    DisableCurrencyAudioSource();
    const Engine::Ref<NonogramEndGame> self(this);
    TryToShowOffersWithCallback(
        [self] {
            if (self && self->campaignProgression)
                self->campaignProgression->GoToLevelSelectScene(self->packageResourcesProvider);
        },
        kEndGameInGameLocation);
}

// Leaves at once, with neither a VIP offer nor an interstitial in between.
void NonogramEndGame::OnSurpriseButtonPressed() {
    DisableCurrencyAudioSource();
    if (campaignProgression) campaignProgression->GoToCampaignScene(nullptr);
}

void NonogramEndGame::OpenMap(bool withCompletedPackage) {
    if (campaignProgression)
        campaignProgression->GoToCampaignScene(
            Campaign::MapSceneArguments::Create(withCompletedPackage ? packageResourcesProvider : nullptr));
}

// Also reached from AwardAndGoToNextLevel, once the rewarded ad has been watched. The facts are
// read before the switch, so the scene call can't change the decision or what is reported.
void NonogramEndGame::RunNextLevelFlow() {
    if (!campaignProgression) return;
    const bool map = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(campaignProgression) != nullptr;
    const auto next = packageResourcesProvider ? packageResourcesProvider->GetNextLevelConfig() : nullptr;
    const bool finished = FirstTimeCompletingPackage();
    // The NextLevel case uses next and the package without a check. next can be set only when the
    // package exists, so the case depends on the rule choosing it only when the last argument is
    // true.
    switch (EndGameRules::NextLevelStep(campaignProgression->Type(), finished, map, next != nullptr)) {
        case EndGameRules::NextStep::CampaignScene:
            campaignProgression->GoToCampaignScene(nullptr);
            break;
        case EndGameRules::NextStep::MapWithCompletedPackage:
            OpenMap(true);
            SendPackageFinished();
            break;
        case EndGameRules::NextStep::NextLevel:
            // The puzzle scene opens again, over the loading transition, with the next level.
            (void)packageResourcesProvider->GoToLevelScene(next->Id, campaignProgression);
            break;
        case EndGameRules::NextStep::LevelSelect:
            campaignProgression->GoToLevelSelectScene(packageResourcesProvider);
            break;
    }
}

// Goes to the package's level list or to the map, which receives the package only in the
// MapWithCompletedPackage case. finished is taken before the scene call and used again after it
// for the analytics event.
void NonogramEndGame::RunLevelSelectFlow() {
    if (!campaignProgression) return;
    const bool completed = packageResourcesProvider && packageResourcesProvider->IsCompleted();
    const bool finished = FirstTimeCompletingPackage();
    switch (EndGameRules::LevelSelectStepFor(completed, finished)) {
        case EndGameRules::LevelSelectStep::LevelSelect:
            campaignProgression->GoToLevelSelectScene(packageResourcesProvider);
            break;
        case EndGameRules::LevelSelectStep::MapWithCompletedPackage:
            OpenMap(true);
            break;
        case EndGameRules::LevelSelectStep::Map:
            OpenMap(false);
            break;
    }
    if (EndGameRules::SendsPackageFinished(finished)) SendPackageFinished();
}

void NonogramEndGame::SendPackageFinished() {
    Analytics::QuintaraAmplitudeAnalytics::PackFinished::Send(campaignProgression, packageResourcesProvider);
}

// Releases what could still call into the screen: the back key, the button subscriptions and the
// ad controllers. Clearing the handle keeps a repeated call from deregistering it twice.
void NonogramEndGame::OnDestroy() {
    if (hasStarted_ && backKeyHandle_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = 0;
    nextClicked_.Unsubscribe();
    levelSelectClicked_.Unsubscribe();
    calendarClicked_.Unsubscribe();
    surpriseClicked_.Unsubscribe();
    videoClicked_.Unsubscribe();
    DisposeAdControllers();
}

bool NonogramEndGame::CanShowVipOffer() const {
    return EndGameOfferGate::CanShowVipOffer(packageResourcesProvider ? packageResourcesProvider->Id : std::string());
}

// Chains the steps before a scene change: VIP offer if allowed, then interstitial if one is ready,
// then the callback. The callback has to travel through each step, or the button would end
// nowhere.
void NonogramEndGame::TryToShowOffersWithCallback(std::function<void()> callback, const std::string& adLocation) {
    if (!CanShowVipOffer()) {
        TryShowAdWithCallback(std::move(callback), adLocation);
        return;
    }
    const Engine::Ref<NonogramEndGame> self(this);
    // adLocation is copied into the closure because the caller's reference may be gone when the
    // popup closes. The lambda is mutable so that the stored callback can be moved on.
    OpenAllPerksOffer([self, callback = std::move(callback), adLocation]() mutable {
        if (self) self->TryShowAdWithCallback(std::move(callback), adLocation);
    });
}

// Read at the time of use, so it follows the package's current next level. Without a campaign or
// package the fields keep their defaults.
Economy::Ads::InterstitialLevel NonogramEndGame::InterstitialLevelNow() const {
    Economy::Ads::InterstitialLevel level;
    if (campaignProgression) level.campaignType = campaignProgression->Type();
    if (packageResourcesProvider) {
        level.packageId = packageResourcesProvider->Id;
        level.hasNextLevel = packageResourcesProvider->GetNextLevelConfig() != nullptr;
    }
    return level;
}

// The callback runs in both cases: at once when no ad can be shown, otherwise when the ad is
// dismissed. A player who has watched the reward video on this screen gets no interstitial.
void NonogramEndGame::TryShowAdWithCallback(std::function<void()> callback, const std::string& adLocation) {
    const bool show =
        Economy::Ads::InterstitialAdController::CanShowInterstitialInCurrentLevel(InterstitialLevelNow()) &&
        !watchedVideoAd && interstitialAdController && interstitialAdController->IsAvailable();
    if (!show) {
        if (callback) callback();
        return;
    }
    Engine::Debug::Log("[NonogramEndGame] An interstitial before the flow at " + adLocation);
    const Engine::Ref<NonogramEndGame> self(this);
    // Subscribed before ShowAd so that the dismissal can't be missed. The callback runs even if
    // the screen is gone, so it must check the screen itself, as the ones from Flow do.
    interstitialDismissed_ = interstitialAdController->OnAdDismissed.SubscribeScoped([self, callback] {
        // Once: the handler leaves before the flow runs.
        if (self) self->interstitialDismissed_.Unsubscribe();
        if (callback) callback();
    });
    interstitialAdController->ShowAd();
}

void NonogramEndGame::TryToShowNextLevelRewardedAd() {
    if (nextLevelAdFlowRunning_) return;  // one flow at a time: a second tap waits for the first
    nextLevelAdFlowRunning_ = true;
    StartRoutine(NextLevelRewardedAdFlow());
}

// Waits for a possible VIP offer to close, then shows the rewarded ad. The flag is shared with the
// popup's callback, which may outlive this routine. With no offer it starts as true and the loop
// is passed without waiting; otherwise the close is noticed at the next check, about 0.1 seconds
// later at most.
Engine::Routine NonogramEndGame::NextLevelRewardedAdFlow() {
    auto ready = std::make_shared<bool>(true);
    if (CanShowVipOffer()) {
        *ready = false;
        OpenAllPerksOffer([ready] { *ready = true; });
    }
    // Named first (see docs/CONVENTIONS.md, asynchronous work).
    std::function<bool()> isReady = [ready] { return *ready; };
    while (!isReady()) co_await Engine::WaitForSeconds(0.1f);
    // Cleared before the ad is tried, so if none is available the player can tap again.
    nextLevelAdFlowRunning_ = false;
    auto controller = nextLevelAdController;
    if (!controller) co_return;
    const Engine::Ref<NonogramEndGame> self(this);
    nextLevelWatched_ = controller->OnAdSuccessfullyWatched.SubscribeScoped([self] {
        if (self) self->AwardAndGoToNextLevel();
    });
    if (controller->IsAvailable()) {
        controller->ShowAd();
    } else {
        // Nothing more happens in this flow: mustWatchAdForNextLevel is still set, so the next tap
        // comes back here and may find the requested ad loaded.
        Economy::Ads::FeedbackAdNotReady::Show();
        controller->RequestRewardedVideoAd();
    }
}

// The level is marked as bought before the flow starts, so it is already open when its scene
// loads, and a later visit to this screen won't ask for an ad for it again. Goes straight to the
// flow, without an interstitial after the ad just watched.
void NonogramEndGame::AwardAndGoToNextLevel() {
    nextLevelWatched_.Unsubscribe();
    if (!packageResourcesProvider) return;
    if (const auto next = packageResourcesProvider->GetNextLevelConfig())
        packageResourcesProvider->MarkLevelAsBought(next->Id);
    mustWatchAdForNextLevel = false;
    RunNextLevelFlow();
}

// Meant to be called once per screen, after Initialize, since the check below reads the campaign
// and package. An ad is requested ahead only if this level may show one; TryShowAdWithCallback
// doesn't wait for loading and skips an ad that isn't ready.
void NonogramEndGame::SetupInterstitialAd() {
    if (interstitialAdController) {
        Engine::Debug::LogError("Interstitial Ad setup: Interstitial Ad controller already created");
        return;
    }
    interstitialAdController =
        Economy::Ads::InterstitialAdController::ForRegisteredAdapter(Constants::AdLocations::EndGameInGameInterstitial);
    if (!interstitialAdController) return;
    if (Economy::Ads::InterstitialAdController::CanShowInterstitialInCurrentLevel(InterstitialLevelNow()) &&
        !interstitialAdController->IsAvailable())
        interstitialAdController->RequestInterstitialAd();
}

void NonogramEndGame::SetupLevelRewardVideoAd() {
    if (levelRewardAdController) {
        Engine::Debug::LogError("Rewarded Ad setup: Rewarded Ad controller already created");
        return;
    }
    SetActive(videoAdButton, false);
    auto controller =
        Economy::Ads::RewardedAdController::ForRegisteredAdapter(Constants::AdLocations::EndGameRewardedAdLocation);
    if (!controller) return;
    levelRewardAdController = controller;
    // The double reward is for first wins outside the tutorial package. It is fixed here and
    // copied into the listener, so IsFirstTimeCompleting must be set before this call.
    const bool offered =
        IsFirstTimeCompleting &&
        !(packageResourcesProvider && packageResourcesProvider->Id == Constants::TutorialConstants::TutorialPackageId);
    const Engine::Ref<NonogramEndGame> self(this);
    adListeners_.push_back(controller->OnAdSuccessfullyWatched.SubscribeScoped([self] {
        if (self) self->AwardLevelRewardAdReward();
    }));
    adListeners_.push_back(controller->OnFailedToWatchAd.SubscribeScoped([self] {
        if (self) self->OpenLevelRewardAdFailPopup();
    }));
    adListeners_.push_back(controller->OnAdRequestValid.SubscribeScoped([self, offered] {
        if (!self || !offered || !self->videoAdButton) return;
        SetActive(self->videoAdButton, true);
        self->videoClicked_ = self->videoAdButton->onClick.Subscribe([self] {
            // Checked again at the tap, as the ad that made the button appear may no longer be
            // available.
            if (self && self->levelRewardAdController && self->levelRewardAdController->IsAvailable())
                self->levelRewardAdController->ShowAd();
        });
    }));
    if (offered && !controller->IsAvailable()) controller->RequestRewardedVideoAd();
}

// Pays videoRewardValue, which SetupRewardsByGameType computed. Setting watchedVideoAd also spares
// the player the interstitial on the way out. The button is hidden and unbound so that the reward
// is offered once.
void NonogramEndGame::AwardLevelRewardAdReward() {
    watchedVideoAd = true;
    Economy::SoftCurrencyLib::AwardSoftCurrency(videoRewardValue, Economy::CreditsReasons::RewardedVideoWatched);
    if (auto coins = GameServices::GetService<Currency::ICurrencyAnimation>())
        coins->PlayCurrencyEarningAnimation(videoRewardValue, videoAdButton ? videoAdButton->gameObject() : nullptr,
                                            nullptr);
    SetActive(videoAdButton, false);
    videoClicked_.Unsubscribe();
    // The controller is reporting this very ad: it is disposed and dropped once its report returned.
    StartRoutine(DropLevelRewardAdController());
}

// Moving the pointer out leaves the member empty, so DisposeAdControllers won't dispose the same
// controller a second time if the screen closes later.
Engine::Routine NonogramEndGame::DropLevelRewardAdController() {
    co_await Engine::NextFrame();
    if (auto controller = std::move(levelRewardAdController)) controller->Dispose();
}

void NonogramEndGame::OpenLevelRewardAdFailPopup() {
    Popups::FailedActionGraphics::OpenPopup(Popups::FailedActionType::Purchase, nullptr);
}

// The listeners go first, so that disposing a controller can't call back into a screen that is
// being destroyed. Each pointer is moved out before Dispose, which makes a second call harmless.
// Two loops are needed because the interstitial and rewarded controllers are different types.
void NonogramEndGame::DisposeAdControllers() {
    interstitialDismissed_.Unsubscribe();
    nextLevelWatched_.Unsubscribe();
    adListeners_.clear();
    for (auto* controller : {&interstitialAdController})
        if (auto c = std::move(*controller)) c->Dispose();
    for (auto* controller : {&levelRewardAdController, &nextLevelAdController})
        if (auto c = std::move(*controller)) c->Dispose();
}

}  // namespace Quintara::Nonogram
