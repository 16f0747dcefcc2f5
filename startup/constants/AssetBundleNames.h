/*
 * Supplies the bundle half of the bundle-and-scene pair that the scene loader and the loading
 * indicator pass to a scene bundle source. The two strings travel together: the loader also files
 * a scene's arguments under both, so storing, reading and unloading arguments must use the same
 * pair that opens the scene. The struct holds only constants and cannot be constructed.
 */
#pragma once
#include <string>

namespace Quintara::Constants {

// Asset-bundle names; they must match the built content.
struct AssetBundleNames {
    AssetBundleNames() = delete;

    // LoadingIndicator uses this bundle and the next one directly, past the scene loader. Each has
    // to stay paired with the SceneNames field of the same name: the transition is loaded in
    // single mode, the overlay additively.
    static inline const std::string LoadingSceneTransition = "loading-scene-transition";
    static inline const std::string LoadingInSceneAction = "loading-inscene-action";
    // The four Campaign bundles have no SceneNames field of the same name, unlike the Map bundles
    // further down. Only CampaignSpecial carries a campaign- prefix in its value, so a value
    // cannot be built from the field name.
    static inline const std::string CampaignClassic = "classic";
    static inline const std::string CampaignDaily = "dailies";
    static inline const std::string CampaignExpert = "expert";
    static inline const std::string CampaignSpecial = "campaign-special";
    static inline const std::string PopupActionFail = "popup-action-fail";
    static inline const std::string PopupShop = "popup-shop";
    static inline const std::string PopupPurchaseSuccess = "popup-purchase-success";
    static inline const std::string PopupVip = "popup-vip";
    static inline const std::string PopupVipOfferAllPacks = "popup-vipoffer-allpacks";
    static inline const std::string PopupVipOfferAnyOrder = "popup-vipoffer-anyorder";
    static inline const std::string PopupVipOfferDailyReward = "popup-vipoffer-daily-reward";
    static inline const std::string PopupVipOfferFull = "popup-vipoffer-full";
    static inline const std::string PopupVipEarnedCoins = "popup-vip-earned-coins";
    static inline const std::string PopupVipLifetimeOffer = "popup-vip-lifetime-offer";
    // Has no popup- prefix although the field name starts with Popup; PopupPrivacyPolicyGDPR is
    // the other such case. Code that picked out popups by that prefix would pass over both.
    static inline const std::string PopupSolveCloudSaveConflict = "solve-cloudsave-conflict";
    static inline const std::string PopupCloudSyncSuccess = "popup-cloudsync-success";
    // One bundle for two scenes, PopupWantCloudSync and PopupDownloadDLC. Their stored arguments
    // stay apart because the scene name is part of the key, but changing this value affects both.
    static inline const std::string PopupWantCloudSync = "popup-want-cloudsync";
    static inline const std::string PopupWantCloudDesync = "popup-want-cloud-desync";
    static inline const std::string Settings = "settings";
    static inline const std::string PopupSurvey = "popup-survey";
    static inline const std::string PopupSurveyReward = "popup-survey-reward";
    static inline const std::string PopupPrivacyPolicyGDPR = "privacy-policy-gdpr";
    static inline const std::string PopupSpecialOffer = "popup-special-offer";
    static inline const std::string SceneNews = "scene-news";
    static inline const std::string MapClassic = "map-classic";
    static inline const std::string MapExpert = "map-expert";
    static inline const std::string MapSpecial = "map-special";
    static inline const std::string MapSurpriseLevel = "map-surprise-level";
    static inline const std::string LevelSelect = "level-select";
    static inline const std::string PopupExpertPurchase = "popup-expert-purchase";
    static inline const std::string PopupPackVipOffer = "popup-packvipoffer";
    static inline const std::string PopupBuyPack = "popup-buypack";
    static inline const std::string DailyLevelSelect = "daily-level-select";
    static inline const std::string PopupPlayPastDaily = "popup-play-past-daily";
    static inline const std::string PopupPastDailyTip = "popup-past-daily-tip";
    // Word breaks differ within this group: the free and paid bundles write surpriselevel as one
    // word, while the tutorial and end-season bundles write surprise-level.
    static inline const std::string PopupSurpriseLevelFree = "popup-surpriselevel-free";
    static inline const std::string PopupSurpriseLevelPaid = "popup-surpriselevel-paid";
    static inline const std::string PopupTutorialSurpriseLevel = "popup-tutorial-surprise-level";
    static inline const std::string PopupSurpriseLevelEndSeason = "popup-surprise-level-end-season";
    static inline const std::string MapEvent = "map-event";
    static inline const std::string PopupTutorialEvent = "popup-tutorial-event";
    static inline const std::string PopupTutorialErasedLevel = "popup-tutorial-erased-level";
    static inline const std::string PopupRewardErasedLevel = "popup-reward-erased-level";
    static inline const std::string Nonogram = "nonogram";
    static inline const std::string PopupPause = "popup-pause";
    static inline const std::string PopupRating = "popup-rating";
    static inline const std::string PopupExitGameConfirmation = "popup-exit-game-confirmation";
    // The value follows the scene string PopupDefeatCondition, not the field name.
    static inline const std::string PopupDefeated = "popup-defeat-condition";
    static inline const std::string PopupSkipLevel = "popup-skip-level";
    static inline const std::string PopupPowerupOffer = "popup-powerup-offer";
    static inline const std::string PopupPowerupChooseLine = "popup-powerup-choose-line";
    static inline const std::string PopupPowerupErrorScan = "popup-powerup-error-scan";
    static inline const std::string PopupPowerupRandomLine = "popup-powerup-random-line";
    static inline const std::string PopupPowerupScatterReveal = "popup-powerup-scatter-reveal";
    static inline const std::string PopupSkipTutorial = "popup-skip-tutorial";
    static inline const std::string PopupPagedTutorial = "popup-paged-tutorial";
    // The expert variants are whole names for the general case, level 1 and level 4. Appending a
    // level number is no substitute for them: level 2 would give a bundle name that is not listed
    // here.
    static inline const std::string PopupPagedTutorialExpert = "popup-paged-tutorial-expert";
    static inline const std::string PopupPagedTutorialExpertLevel1 = "popup-paged-tutorial-expert-level1";
    static inline const std::string PopupPagedTutorialExpertLevel4 = "popup-paged-tutorial-expert-level4";
    static inline const std::string Bootstrap = "bootstrap";
    static inline const std::string DamagedFiles = "damaged-files";
};

}  // namespace Quintara::Constants
