/*
 * Turns the analytics enumerations into the texts used as event names, property and parameter
 * names, and milestone values. Each ToString overload keeps a constant table and hands it to
 * NameOf, which uses the enumerator's numeric value as the index. Position alone links an
 * enumerator to its text, so a table and its enumeration must be changed together and in the same
 * order. The returned views point at string literals and stay valid for the whole program.
 */
#include "analytics/AnalyticsEvent.h"

#include <cstddef>

#include "analytics/AnalyticsEventParameters.h"
#include "analytics/UserProperties.h"

namespace Quintara::Analytics {

namespace {

// N is deduced from the table's length, so the range check follows when entries are added. With
// the two survey names, time_to_answer is 1 and gives its text, while a value cast from 2 gives an
// empty view.
template <std::size_t N, class E>
std::string_view NameOf(const std::string_view (&names)[N], E value) {
    // A negative value becomes a huge unsigned index here, so the single upper check below rejects
    // it as well.
    const auto index = static_cast<std::size_t>(value);
    // The empty view has a null data pointer, so callers should test empty() before handing data()
    // to a C function.
    return index < N ? names[index] : std::string_view();
}

}  // namespace

std::string_view ToString(AnalyticsEvent value) {
    // cloud_restore is the fourth enumerator, value 3, and picks the fourth entry. An entry
    // dropped from the middle would silently shift the later events to their neighbours' names;
    // one missing at the end gives an empty text.
    static constexpr std::string_view kNames[] = {
        "game_level_started",
        "game_level_finished",
        "game_mode_changed",
        "cloud_restore",
        "cloud_save_upload",
        "cloud_save_disconnect",
        "expert_mode_unlocked",
        "expert_mode_discovered",
        "daily_milestone_reached",
        "powerup_selection_closed",
        "consecutive_activity_d",
        "survey_available",
        "survey_answered",
        "survey_started",
        "surprise_level_button_clicked",
        "tutorial_step_completed",
        "skip_tutorial",
        "pack_finished",
        "pack_unlocked",
        "vip_reward_collected",
        "starting_powerup_offered",
        "screen",
        "rendered_lobby",
        "rendered_level_selection",
        "share_button_clicked",
        "shared_game",
        "crown_animation_finished",
        "daily_available",
        "pack_purchased_sc",
        "skip_level_button",
        "daily_SC_button_clicked",
        "event_screen_button_clicked",
        "erase_mode_button_clicked",
        "erase_mode_reach_maximum_score",
    };
    return NameOf(kNames, value);
}

// UserProperties comes from its own header, so check the order there before editing: the seven
// entries serve values 0 to 6.
std::string_view ToString(UserProperties value) {
    static constexpr std::string_view kNames[] = {
        "user_id", "game_level", "sc_current", "stars_number", "expert_stars_number", "vip_status", "current_screen",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(GameModeChangedAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "mode_entered",
    };
    return NameOf(kNames, value);
}

// timeStamp and completedLevels keep their mixed case among the snake_case names; the texts match
// the enumerators letter for letter.
std::string_view ToString(CloudSaveAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "cloud_save_id", "timeStamp", "cloud_save_chosen", "completedLevels", "crowns",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(ExpertModeUnlockedAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "current_crown",
    };
    return NameOf(kNames, value);
}

// Gives the same text as the unlocked event's parameter; the separate enum type is what selects
// this overload.
std::string_view ToString(ExpertModeDiscoveredAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "current_crown",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(DailyMilestoneReachedAnalics value) {
    static constexpr std::string_view kNames[] = {
        "milestone",
        "package_date",
    };
    return NameOf(kNames, value);
}

// These are parameter values rather than names: Gold, value 2, gives "Gold" to go with the
// "milestone" parameter.
std::string_view ToString(DailyMilestone value) {
    static constexpr std::string_view kNames[] = {
        "Bronze",
        "Silver",
        "Gold",
        "Crown",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(PowerupAnalytics value) {
    // Entries run row by row, so time_since_lvl_start is index 3 and level_uid, at the start of
    // the second row, is index 4.
    static constexpr std::string_view kNames[] = {
        "powerup_info_count", "time_opened", "powerup_id",      "time_since_lvl_start",
        "level_uid",          "pack_id",     "lvl_pct_painted",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(SurveyAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "survey_id",
        "time_to_answer",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(SurpriseLevelAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "count_clicks",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(TutorialStepCompletedAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "tutorial_id", "tutorial_version", "step_number", "step_name", "is_last_step",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(SkipTutorialAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "current_step_number",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(PacksAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "game_level_type",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(PowerupOfferAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "powerup_accepted",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(ScreenAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "screen_name",
        "time_elapsed",
    };
    return NameOf(kNames, value);
}

// Index 1 is time_elapsed here but package_id in the level-selection table below, so values can't
// be carried between enumerations by number.
std::string_view ToString(RenderedLobbyAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "campaign_type",
        "time_elapsed",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(RenderedLevelSelectionAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "campaign_type",
        "package_id",
        "time_elapsed",
    };
    return NameOf(kNames, value);
}

// count_clicks recurs in several tables, each with its own copy, so a rename in one leaves the
// others as they were.
std::string_view ToString(ShareButtonClickedAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "count_clicks",
        "resource_value",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(SharedGameAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "interval",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(CrownAnimationFinishedAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "pack_name",
        "pack_number",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(DailyRewardedAdAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "is_available",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(SkipLevelButtonAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "time_since_lvl_start",
        "level_uid",
        "pack_id",
        "count_clicks",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(DailySCButtonAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "count_clicks",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(EventsAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "count_clicks",
    };
    return NameOf(kNames, value);
}

std::string_view ToString(ErasedLevelAnalytics value) {
    static constexpr std::string_view kNames[] = {
        "count_clicks",
        "last_score_achieved",
    };
    return NameOf(kNames, value);
}

}  // namespace Quintara::Analytics
