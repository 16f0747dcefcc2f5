/*
 * Names the remote-configuration records in one place, so that code asking for a record and code
 * supplying its default can use the same string. Most keys repeat their field name, but some do
 * not, so the value is what has to match, not the field.
 */
#pragma once
#include <string>

namespace Quintara::Constants {

// Keys of the remote-configuration records; they must match the built-in default texts.
// PowerupRemoteConfigKeyFormat is a format whose {0} is the powerup code.
struct RemoteConfigKeys {
    RemoteConfigKeys() = delete;

    static inline const std::string SoftCurrencyRemoteConfig = "SoftCurrencyRemoteConfig";
    static inline const std::string ShopRemoteConfig = "ShopRemoteConfig";
    // Unlike the other keys here, the value has no RemoteConfig ending; adding one would ask for a
    // different record.
    static inline const std::string DefaultCreditsRemoteConfig = "DefaultCredits";
    static inline const std::string PopupRatingRemoteConfig = "PopupRatingRemoteConfig";
    static inline const std::string ExpertRemoteConfig = "ExpertRemoteConfig";
    static inline const std::string SurveyRemoteConfig = "SurveyRemoteConfig";
    static inline const std::string DailyPurchaseRemoteConfig = "DailyPurchaseRemoteConfig";
    static inline const std::string VIPOfferFullRemoteConfig = "VIPOfferFullRemoteConfig";
    static inline const std::string VipLifetimeOfferRemoteConfig = "VipLifetimeOfferRemoteConfig";
    static inline const std::string SurpriseLevelRemoteConfig = "SurpriseLevelRemoteConfig";
    // Not a key until {0} is filled in: a code "Abc" gives "AbcRemoteConfig". The result shares
    // one namespace with the fixed keys, so a code "Shop" would land on ShopRemoteConfig.
    static inline const std::string PowerupRemoteConfigKeyFormat = "{0}RemoteConfig";
    static inline const std::string EndGameRemoteConfig = "EndGameRemoteConfig";
    static inline const std::string FeatureToggleRemoteConfig = "FeatureToggleRemoteConfig";
    // Field and value differ: the record is PackOfferTestRemoteConfig, and renaming the value to
    // fit the field would lose the match with its default.
    static inline const std::string SpecialPackageOfferRemoteConfig = "PackOfferTestRemoteConfig";
    static inline const std::string VipGiverRemoteConfig = "VipGiverRemoteConfig";
    static inline const std::string AdvertisementRemoteConfig = "AdvertisementRemoteConfig";
    static inline const std::string DailyRewardedAdRemoteConfig = "DailyRewardedAdRemoteConfig";
    // The field name leaves out Remote, but the key itself contains it.
    static inline const std::string ProgressionAdLockConfig = "ProgressionAdLockRemoteConfig";
    static inline const std::string PackVipOfferRemoteConfig = "PackVipOfferRemoteConfig";
    static inline const std::string SpecialCampaignOffersRemoteConfig = "SpecialCampaignOffersRemoteConfig";
    static inline const std::string PackCostRemoteConfig = "PackCostRemoteConfig";
    static inline const std::string PackReleaseDateRemoteConfig = "PackReleaseDateRemoteConfig";
    static inline const std::string UserSupportRemoteConfig = "UserSupportRemoteConfig";
    static inline const std::string SkipLevelRemoteConfig = "SkipLevelRemoteConfig";
    static inline const std::string ErasedLevelRemoteConfig = "ErasedLevelRemoteConfig";
    static inline const std::string AskDLCDownloadRemoteConfig = "AskDLCDownloadRemoteConfig";
};

}  // namespace Quintara::Constants
