/*
 * Holds the two allow-lists for product analytics, each built on its first call and then returned
 * by reference. Events are listed as literal text, while properties come from the shared name
 * constants.
 */
#include "analytics/AmplitudeAnalyticsPermissions.h"

#include "analytics/AmplitudeUserProperties.h"

namespace Quintara::Analytics {

// A function-local static is initialised once even when threads race for the first call, and
// callers share the one vector.
const std::vector<std::string>& AmplitudeAnalyticsPermissions::EventsWhiteList() {
    static const std::vector<std::string> events = {
        "game_level_started",     "game_level_finished", "virtual_transaction",     "pack_finished",
        "ads_impression",         "cloud_save_uploaded", "cloud_save_disconnected", "tutorial_step_finished",
        "share_button_clicked",   "shopping_opened",     "kv_iap_request",          "kv_iap_purchase",
        "kv_virtual_transaction",
    };
    return events;
}

// Each constant is copied into a std::string, so lookups compare text and not pointers. A property
// added to the constants stays off this list until it is named here too.
const std::vector<std::string>& AmplitudeAnalyticsPermissions::UserPropertiesWhiteList() {
    using P = AmplitudeUserProperties;
    // The experiment_1 to experiment_4 names are left out on purpose: "experiment" carries them.
    static const std::vector<std::string> properties = {
        P::MAX_LEVEL_ORDER_UNLOCKED,
        P::CURRENT_LEVEL_ORDER,
        P::CURRENT_SC,
        P::STARS_NUMBER,
        P::RED_STARS_NUMBER,
        P::CROWNS_NUMBER,
        P::TOTAL_LEVELS_FINISHED,
        P::TOTAL_PACKS_FINISHED,
        P::VIP_STATUS,
        P::TOTAL_POWERUPS_USED,
        P::CREATION_DATE,
        P::DAYS_SINCE_CREATION,
        P::DAYS_PLAYED,
        P::CUMULATIVE_PURCHASES,
        P::CLOUD_SAVE_STATE,
        P::MUSIC_STATE,
        P::SOUND_EFFECT_STATE,
        P::NOTIFICATION_STATE,
        P::GAME_LANGUAGE,
        P::PP_AND_TOS_AGREE,
        P::CURRENT_SCREEN,
        P::PREVIOUS_SCREEN,
        P::PREVIOUS_SCREEN2,
        P::PROGRESSION_CONFIG_ID,
        P::EXPERIMENT,
    };
    return properties;
}

}  // namespace Quintara::Analytics
