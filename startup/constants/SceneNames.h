/*
 * Supplies the scene half of the bundle-and-scene pair used to open, close and query scenes. The
 * scene loader tracks open and pending scenes by this string alone, without the bundle, so the
 * values have to differ from one another even across bundles. If two scenes shared a name, asking
 * for the second while the first was open would count as already open, and nothing would be
 * loaded. The struct holds only constants and cannot be constructed.
 */
#pragma once
#include <string>

namespace Quintara::Constants {

// Scene names. A scene opens with the bundle of the same field name in AssetBundleNames, except
// WhatsNew (bundle SceneNews) and PopupDownloadDLC (bundle PopupWantCloudSync).
struct SceneNames {
    SceneNames() = delete;

    // LoadingIndicator loads this scene and the next one without going through the scene loader,
    // so neither name is put on the loader's stack.
    static inline const std::string LoadingSceneTransition = "LoadingSceneTransition";
    static inline const std::string LoadingInSceneAction = "LoadingInSceneAction";
    static inline const std::string PopupActionFail = "PopupActionFail";
    static inline const std::string PopupShop = "PopupShop";
    static inline const std::string PopupPurchaseSuccess = "PopupPurchaseSuccess";
    static inline const std::string PopupVip = "PopupVip";
    static inline const std::string PopupVipOfferAllPacks = "PopupVipOfferAllPacks";
    static inline const std::string PopupVipOfferAnyOrder = "PopupVipOfferAnyOrder";
    static inline const std::string PopupVipOfferDailyReward = "PopupVipOfferDailyReward";
    static inline const std::string PopupVipOfferFull = "PopupVipOfferFull";
    static inline const std::string PopupVipEarnedCoins = "PopupVipEarnedCoins";
    static inline const std::string PopupVipLifetimeOffer = "PopupVipLifetimeOffer";
    static inline const std::string PopupSolveCloudSaveConflict = "PopupSolveCloudSaveConflict";
    static inline const std::string PopupCloudSyncSuccess = "PopupCloudSyncSuccess";
    static inline const std::string PopupWantCloudSync = "PopupWantCloudSync";
    static inline const std::string PopupWantCloudDesync = "PopupWantCloudDesync";
    static inline const std::string Settings = "Settings";
    // There is no bundle field called WhatsNew, so a pair built by matching field names would not
    // compile for this scene; it has to be written out with SceneNews.
    static inline const std::string WhatsNew = "WhatsNew";
    static inline const std::string PopupSurvey = "PopupSurvey";
    static inline const std::string PopupSurveyReward = "PopupSurveyReward";
    static inline const std::string PopupPrivacyPolicyGDPR = "PopupPrivacyPolicyGDPR";
    static inline const std::string PopupSpecialOffer = "PopupSpecialOffer";
    static inline const std::string MapClassic = "MapClassic";
    static inline const std::string MapExpert = "MapExpert";
    static inline const std::string MapSpecial = "MapSpecial";
    static inline const std::string MapSurpriseLevel = "MapSurpriseLevel";
    static inline const std::string LevelSelect = "LevelSelect";
    static inline const std::string PopupExpertPurchase = "PopupExpertPurchase";
    static inline const std::string PopupPackVipOffer = "PopupPackVipOffer";
    static inline const std::string PopupBuyPack = "PopupBuyPack";
    static inline const std::string DailyLevelSelect = "DailyLevelSelect";
    static inline const std::string PopupPlayPastDaily = "PopupPlayPastDaily";
    static inline const std::string PopupPastDailyTip = "PopupPastDailyTip";
    static inline const std::string PopupSurpriseLevelFree = "PopupSurpriseLevelFree";
    static inline const std::string PopupSurpriseLevelPaid = "PopupSurpriseLevelPaid";
    // The value puts Tutorial last while the field puts it in the middle. The event and
    // erased-level tutorials are turned round in the same way, so code that needs the scene string
    // must take it from the constant.
    static inline const std::string PopupTutorialSurpriseLevel = "PopupSurpriseLevelTutorial";
    static inline const std::string PopupSurpriseLevelEndSeason = "PopupSurpriseLevelEndSeason";
    static inline const std::string MapEvent = "MapEvent";
    static inline const std::string PopupTutorialEvent = "PopupEventTutorial";
    static inline const std::string PopupTutorialErasedLevel = "PopupErasedLevelTutorial";
    // Reward is moved to the end as in the tutorial names: the field says PopupRewardErasedLevel,
    // the scene is PopupErasedLevelReward.
    static inline const std::string PopupRewardErasedLevel = "PopupErasedLevelReward";
    // Shares a bundle with PopupWantCloudSync, so only the scene name tells the two apart, both
    // when loading and in the key of their stored arguments.
    static inline const std::string PopupDownloadDLC = "PopupDownloadDLC";
    static inline const std::string Nonogram = "Nonogram";
    static inline const std::string PopupPause = "PopupPause";
    static inline const std::string PopupRating = "PopupRating";
    static inline const std::string PopupSkipTutorial = "PopupSkipTutorial";
    static inline const std::string PopupExitGameConfirmation = "PopupExitGameConfirmation";
    // The scene string says DefeatCondition where the field says Defeated; a log line or a
    // scene-change signal carries the string, so search for that.
    static inline const std::string PopupDefeated = "PopupDefeatCondition";
    static inline const std::string PopupSkipLevel = "PopupSkipLevel";
    static inline const std::string PopupPowerupOffer = "PopupPowerupOffer";
    static inline const std::string PopupPowerupChooseLine = "PopupPowerupChooseLine";
    static inline const std::string PopupPowerupErrorScan = "PopupPowerupErrorScan";
    static inline const std::string PopupPowerupRandomLine = "PopupPowerupRandomLine";
    static inline const std::string PopupPowerupScatterReveal = "PopupPowerupScatterReveal";
    static inline const std::string PopupPagedTutorial = "PopupPagedTutorial";
    static inline const std::string PopupPagedTutorialExpert = "PopupPagedTutorialExpert";
    static inline const std::string PopupPagedTutorialExpertLevel1 = "PopupPagedTutorialExpertLevel1";
    static inline const std::string PopupPagedTutorialExpertLevel4 = "PopupPagedTutorialExpertLevel4";
    // Differs from both the field name and the bundle string "bootstrap".
    static inline const std::string Bootstrap = "BootstrapLoadingScene";
    static inline const std::string DamagedFiles = "DamagedFiles";
};

}  // namespace Quintara::Constants
