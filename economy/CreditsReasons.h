/*
 * Gives fixed texts for the reasons behind credit changes, so that callers share one spelling of
 * each. The constants point to string literals, which last for the whole program and need no
 * owner.
 */
#pragma once

namespace Quintara::Economy {

// The transaction reasons handed with every credit change.
struct CreditsReasons {
    static constexpr const char* FirstTimePlayer = "First Time Player";
    static constexpr const char* ProductPurchase = "Product Purchase";
    // The text leaves out "Rewarded" from the constant's name, so look for "Video Watched" when
    // matching recorded reasons.
    static constexpr const char* RewardedVideoWatched = "Video Watched";
    static constexpr const char* LevelFinished = "Level Finished";
    static constexpr const char* LevelBought = "Level Bought";
    static constexpr const char* PowerupActivation = "Powerup Activation";
    static constexpr const char* SurveyReward = "Survey Reward";
    static constexpr const char* VipDailyReward = "VIP Daily Reward";
    static constexpr const char* QATools = "QA Tools";
    static constexpr const char* SubscriptionBought = "Subscription Bought";
    static constexpr const char* SubscriptionExpired = "Subscription Expired";
    static constexpr const char* Migration = "Migration";
    static constexpr const char* RestorePurchase = "Restore Purchase";
    // "EndGame" is one word here, while the constant for the season end spells "End Season" as
    // two; a comparison by text must keep each form.
    static constexpr const char* EndGameScreenshotShare = "EndGame Screenshot Share";
    static constexpr const char* NewsReward = "News Reward";
    static constexpr const char* SpecialPackageReward = "Special Package Reward";
    static constexpr const char* PackagePurchase = "Package Purchase";
    static constexpr const char* HealthPurchase = "Health Purchase";
    static constexpr const char* SurpriseLevelEndSeason = "Surprise Level End Season";
    static constexpr const char* ErasedMinigameReward = "Erased Minigame Reward";
};

}  // namespace Quintara::Economy
