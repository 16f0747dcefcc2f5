#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ads/InterstitialAdController.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Text.h"
#include "framework/ui/KVBackKeyManager.h"
#include "puzzle/endscreen/EndGameRules.h"
#include "puzzle/screen/NonogramEndGameGraphics.h"

namespace Quintara::Economy::Ads {
class IInterstitialAdController;
class IRewardedAdController;
}  // namespace Quintara::Economy::Ads

namespace Quintara::Currency {
class CurrencyHolderGraphics;
class CurrencyToTarget;
}  // namespace Quintara::Currency

namespace Quintara::Nonogram {

class EndGameLevelResultsInfoGraphics;
class EndGamePackUnlockGraphics;
class EndGameTopHudInfoGraphics;

// The end-of-level screen of the puzzle scene: set up at level start, filled in with the numbers
// of the completion at level end, then played as its timeline sequence (the picture revealed,
// the times, the package's progress and stars, the coins earned flying to the counter, the
// package unlocked). Its buttons lead to the next level, the level selection or the map. A player
// who is not VIP may first meet the full VIP offer and an interstitial, and a classic level after
// this one may be locked behind a rewarded ad; every player is VIP in this edition, so none of
// them stands in the way there.
class NonogramEndGame : public Engine::Behaviour, public NonogramEndGameGraphics {
public:
    static constexpr const char* CompletedLevelCountWithoutVipOfferKey = "CompletedLevelCountWithoutVipOfferKey";
    static constexpr const char* FillSliderExtensionTrackName = "Fill Slider Extension Track";
    static constexpr const char* PackageCompletionTrackName = "Package Completion Track";
    static constexpr const char* StarCountTextTrackName = "Star Count Track";
    static constexpr const char* UnlockPackSkipTrackName = "UnlockPack Skip Track";

    // Level completions since the VIP offer was last shown from this screen (a typed preference).
    static int completedLevelsCountWithoutVipOffer();
    static void SetCompletedLevelsCountWithoutVipOffer(int value);

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> panel;  // shown when the sequence plays
    Engine::Ref<EndGameTopHudInfoGraphics> topHudInfoGraphics;
    Engine::Ref<EndGameLevelResultsInfoGraphics> resultsInfoGraphics;
    Engine::Ref<EndGamePackUnlockGraphics> packUnlockGraphics;
    Engine::Ref<Engine::TimelineDirector> masterDirector;
    Engine::Ref<Engine::TimelineDirector> starProgressDirector;
    Engine::Ref<Engine::TimelineDirector> unlockPackDirector;
    Engine::Ref<Currency::CurrencyToTarget> currencyToTarget;
    Engine::Ref<Currency::CurrencyHolderGraphics> currencyHolder;  // the counter the coins fly to
    Engine::Ref<Engine::GameObject> coinsFrom;                     // where they rise from
    Engine::Ref<Engine::GameObject> rewardArea;
    Engine::Ref<Engine::GameObject> scRewardParent;
    Engine::Ref<Engine::Text> rewardValueText;
    Engine::Ref<Engine::Text> videoRewardValueText;
    Engine::Ref<Engine::GameObject> brainPointsRewardParent;
    Engine::Ref<Engine::Text> brainPointsReward;
    Engine::Ref<Engine::GameObject> eraseModePointsRewardParent;
    Engine::Ref<Engine::Text> eraseModePointsRewardText;
    Engine::Ref<Engine::ParticleEmitter> starParticleRenderer;
    Engine::Ref<Engine::Button> nextSceneButton;
    Engine::Ref<Engine::Button> levelSelectButton;
    Engine::Ref<Engine::Button> videoAdButton;
    Engine::Ref<Engine::Button> calendarButton;
    Engine::Ref<Engine::Button> surpriseLevelNextButton;
    Engine::Ref<Engine::Button> screenShareButton;
    Engine::Ref<Engine::GameObject> videoAdActiveBadge;
    Engine::Ref<Engine::GameObject> videoAdInactiveBadge;
    Engine::Ref<Engine::GameObject> starHolder;
    Engine::Ref<Engine::GameObject> dailyHeader;
    Engine::Ref<Engine::GameObject> progressBar;

    // State.
    bool IsFirstTimeCompleting = false;
    int levelFinishedRewardValue = 0;
    int videoRewardValue = 0;
    bool watchedVideoAd = false;
    bool mustWatchAdForNextLevel = false;

    // NonogramEndGameGraphics
    bool HasStarted() const override { return hasStarted_; }
    void SetupNextLevelVideoAd() override;
    void SetIsFirstTimeCompleting(bool value) override { IsFirstTimeCompleting = value; }
    void Initialize(std::shared_ptr<Campaign::ICampaignProgression> campaign,
                    std::shared_ptr<Campaign::PackageResourcesProvider> package, NonogramGameMode mode,
                    std::shared_ptr<NonogramBoard> board) override;
    void SetupLevelCompletion(int bestTimeSeconds) override;
    void Play() override;

    // Buttons and the back key.
    void OnNextLevelButtonPressed();
    void OnLevelSelectButtonPressed();
    void OnCalendarButtonPressed();
    void OnSurpriseButtonPressed();
    void RunNextLevelFlow();
    void RunLevelSelectFlow();
    // The next level unlocked by the rewarded ad: marked bought, then opened.
    void AwardAndGoToNextLevel();

    // The offer and ad steps before a button's flow.
    // Whether the full VIP offer shows now; a yes starts the count of levels without it again.
    bool CanShowVipOffer() const;
    // The VIP offer (when it may show), then the interstitial (when one may show), then `callback`.
    void TryToShowOffersWithCallback(std::function<void()> callback, const std::string& adLocation);
    void TryShowAdWithCallback(std::function<void()> callback, const std::string& adLocation);
    // The next button of a level locked behind an ad: the VIP offer first when it may show, then
    // the ad, or the not-ready toast and a new request.
    void TryToShowNextLevelRewardedAd();
    // Set-ups the level screen does not call: the interstitial controller and the reward video.
    void SetupInterstitialAd();
    void SetupLevelRewardVideoAd();
    // The reward video watched: its coins paid and flown, its button and controller gone.
    void AwardLevelRewardAdReward();
    void OpenLevelRewardAdFailPopup();
    const std::shared_ptr<Economy::Ads::IInterstitialAdController>& InterstitialController() const {
        return interstitialAdController;
    }
    const std::shared_ptr<Economy::Ads::IRewardedAdController>& NextLevelAdController() const {
        return nextLevelAdController;
    }
    const std::shared_ptr<Economy::Ads::IRewardedAdController>& LevelRewardAdController() const {
        return levelRewardAdController;
    }

    // What the last SetupLevelCompletion found.
    bool NewPackageWasUnlocked() const { return newPackageUnlocked_; }
    bool FirstTimeCompletingPackage() const;
    bool IsNewBest() const { return newBest_; }
    int ShownBestTimeSeconds() const { return bestSeconds_; }

protected:
    void OnDestroy() override;

private:
    EndGameRules::Completion CompletionFacts() const;
    void SetupRewardsByGameType();
    void SetupButtonsByGameType();
    void SetupByGameMode();
    void SetupCoinFlight();
    void SetupProgressClips();
    void SetupUnlockClip();
    Engine::Routine PlaySequence();
    // A button of the screen calls `handler`; its earlier listener goes.
    void Bind(Engine::Ref<Engine::Button>& button, Engine::Subscription& subscription,
              void (NonogramEndGame::*handler)());
    void DisableCurrencyAudioSource();
    Engine::Routine NextLevelRewardedAdFlow();
    Engine::Routine DropLevelRewardAdController();
    Economy::Ads::InterstitialLevel InterstitialLevelNow() const;
    void DisposeAdControllers();
    void SendPackageFinished();
    void OpenMap(bool withCompletedPackage);

    std::shared_ptr<Campaign::ICampaignProgression> campaignProgression;
    std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider;
    NonogramGameMode nonogramGameMode = NonogramGameMode::Default;
    std::shared_ptr<NonogramBoard> board;
    bool hasStarted_ = false;
    bool playRequested_ = false;
    bool newPackageUnlocked_ = false;
    bool newBest_ = false;
    bool leaving_ = false;
    int bestSeconds_ = 0;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    Engine::Subscription nextClicked_, levelSelectClicked_, calendarClicked_, surpriseClicked_;
    std::shared_ptr<Economy::Ads::IInterstitialAdController> interstitialAdController;
    std::shared_ptr<Economy::Ads::IRewardedAdController> levelRewardAdController;
    std::shared_ptr<Economy::Ads::IRewardedAdController> nextLevelAdController;
    Engine::Subscription interstitialDismissed_, videoClicked_;
    std::vector<Engine::Subscription> adListeners_;
    Engine::Subscription nextLevelWatched_;
    bool nextLevelAdFlowRunning_ = false;
};

}  // namespace Quintara::Nonogram
