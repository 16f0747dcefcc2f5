#pragma once
#include <string_view>

namespace Quintara::Analytics {

// Event names the game's screens and services send to the default platforms; each value's
// name is the text sent. "consecutive_activity_d" is followed by a day count when sent.
enum class AnalyticsEvent {
    game_level_started,
    game_level_finished,
    game_mode_changed,
    cloud_restore,
    cloud_save_upload,
    cloud_save_disconnect,
    expert_mode_unlocked,
    expert_mode_discovered,
    daily_milestone_reached,
    powerup_selection_closed,
    consecutive_activity_d,
    survey_available,
    survey_answered,
    survey_started,
    surprise_level_button_clicked,
    tutorial_step_completed,
    skip_tutorial,
    pack_finished,
    pack_unlocked,
    vip_reward_collected,
    starting_powerup_offered,
    screen,
    rendered_lobby,
    rendered_level_selection,
    share_button_clicked,
    shared_game,
    crown_animation_finished,
    daily_available,
    pack_purchased_sc,
    skip_level_button,
    daily_SC_button_clicked,
    event_screen_button_clicked,
    erase_mode_button_clicked,
    erase_mode_reach_maximum_score,
};
std::string_view ToString(AnalyticsEvent value);

}  // namespace Quintara::Analytics
