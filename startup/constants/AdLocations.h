/*
 * Gives ad code one shared spelling of the placement strings; the struct cannot be constructed and
 * only scopes the constants.
 */
#pragma once
#include <string>

namespace Quintara::Constants {

// Ad placement names: a rewarded placement is screen~reward, an interstitial screen|context.
struct AdLocations {
    AdLocations() = delete;

    // Screens and rewards repeat across placements: GameOver starts two rewarded and two
    // interstitial names, and SoftCurrency ends three. Only the whole string tells placements
    // apart, so neither half will do as a key.
    static inline const std::string EndGameRewardedAdLocation = "GameOver~SoftCurrency";
    static inline const std::string PowerupAdOffer = "BoosterSelection~SoftCurrency";
    static inline const std::string RandomLevelOffer = "PopupRandomLevelOffer~RandomLevel";
    static inline const std::string ShopRewardedAdLocation = "Shop~SoftCurrency";
    static inline const std::string DailyRewardedAdLocation = "Lobby~DailyLevel";
    static inline const std::string ProgressionLevelSelectionRewardedAdLocation = "LevelSelection~ProgressionLevel";
    static inline const std::string ProgressionNextLevelRewardedAdLocation = "GameOver~ProgressionLevel";
    static inline const std::string DefeatConditionContinueAdLocation = "PopupDefeat~HealthRecovery";
    static inline const std::string EraseMode = "Minigames~Minigame";
    static inline const std::string EndGameInGameInterstitial = "GameOver|InGame";
    static inline const std::string EndGameLevelSelectionInterstitital = "GameOver|LevelSelection";
};

}  // namespace Quintara::Constants
