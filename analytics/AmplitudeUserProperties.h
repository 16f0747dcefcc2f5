/*
 * Gives the property names and the cloud-save values as compile-time strings, so that code naming
 * a property can share one spelling with the allow-list in AmplitudeAnalyticsPermissions.cpp. The
 * quoted text is what counts at run time; the constant's own name is not.
 */
#pragma once

namespace Quintara::Analytics {

// Names of the product-analytics user properties.
struct AmplitudeUserProperties {
    // These are plain character pointers: == between two of them compares addresses, so turn one
    // side into a std::string or string_view to compare text.
    static constexpr const char* MAX_LEVEL_ORDER_UNLOCKED = "max_level_order_unlocked";
    static constexpr const char* CURRENT_LEVEL_ORDER = "current_level_order";
    // The text spells out softcurrency, so it can't be derived by lower-casing the constant's name
    // as its neighbours' texts can.
    static constexpr const char* CURRENT_SC = "current_softcurrency";
    static constexpr const char* STARS_NUMBER = "stars_number";
    static constexpr const char* RED_STARS_NUMBER = "red_stars_number";
    static constexpr const char* CROWNS_NUMBER = "crowns_number";
    static constexpr const char* TOTAL_LEVELS_FINISHED = "total_levels_finished";
    static constexpr const char* TOTAL_PACKS_FINISHED = "total_packs_finished";
    static constexpr const char* VIP_STATUS = "vip_status";
    static constexpr const char* TOTAL_POWERUPS_USED = "total_powerups_used";
    static constexpr const char* CREATION_DATE = "creation_date";
    static constexpr const char* DAYS_SINCE_CREATION = "days_since_creation";
    static constexpr const char* DAYS_PLAYED = "days_played";
    static constexpr const char* CUMULATIVE_PURCHASES = "cumulative_purchases";
    static constexpr const char* CLOUD_SAVE_STATE = "cloud_save_state";
    static constexpr const char* MUSIC_STATE = "music_state";
    static constexpr const char* SOUND_EFFECT_STATE = "sound_effect_state";
    static constexpr const char* NOTIFICATION_STATE = "notification_state";
    static constexpr const char* GAME_LANGUAGE = "game_language";
    static constexpr const char* PP_AND_TOS_AGREE = "pp_and_tos_agree";
    // Unlike the unnumbered EXPERIMENT below, the four numbered names are not in
    // UserPropertiesWhiteList.
    static constexpr const char* EXPERIMENT_1 = "experiment_1";
    static constexpr const char* EXPERIMENT_2 = "experiment_2";
    static constexpr const char* EXPERIMENT_3 = "experiment_3";
    static constexpr const char* EXPERIMENT_4 = "experiment_4";
    static constexpr const char* CURRENT_SCREEN = "current_screen";
    static constexpr const char* PREVIOUS_SCREEN = "previous_screen";
    static constexpr const char* PREVIOUS_SCREEN2 = "previous_screen2";
    static constexpr const char* PROGRESSION_CONFIG_ID = "progression_config_id";
    static constexpr const char* EXPERIMENT = "experiment";

    // Values of CLOUD_SAVE_STATE.
    struct CloudSaveStates {
        // These values are in mixed case, unlike the lower-case property names, and a plain text
        // comparison is case-sensitive.
        static constexpr const char* NOT_USED = "NotUsed";
        static constexpr const char* ACTIVE = "Active";
        static constexpr const char* DISCONNECTED = "Disconnected";
    };
};

}  // namespace Quintara::Analytics
