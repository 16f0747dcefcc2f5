/*
 * Declares the parameter names of the events as scoped enumerations, each with a ToString overload
 * that gives the text. Because the types are distinct, the same enumerator name can recur, as
 * count_clicks does, and overload resolution picks the right table. Enumerators have no explicit
 * values, so their order here fixes the index into the tables in AnalyticsEvent.cpp. Adding,
 * removing or moving one means making the same change there.
 */
#pragma once
#include <string_view>

namespace Quintara::Analytics {

// Parameter names of the events of AnalyticsEvent, one enumeration per event family; each
// value's name is the parameter name sent. DailyMilestone holds the values of "milestone".

enum class GameModeChangedAnalytics {
    mode_entered,
};
std::string_view ToString(GameModeChangedAnalytics value);

// Values run from 0 for cloud_save_id to 4 for crowns. The mixed-case names are spelled the same
// way in the table, so changing only one side would make them differ.
enum class CloudSaveAnalytics {
    cloud_save_id,
    timeStamp,
    cloud_save_chosen,
    completedLevels,
    crowns,
};
std::string_view ToString(CloudSaveAnalytics value);

enum class ExpertModeUnlockedAnalytics {
    current_crown,
};
std::string_view ToString(ExpertModeUnlockedAnalytics value);

enum class ExpertModeDiscoveredAnalytics {
    current_crown,
};
std::string_view ToString(ExpertModeDiscoveredAnalytics value);

enum class DailyMilestoneReachedAnalics {
    milestone,
    package_date,
};
std::string_view ToString(DailyMilestoneReachedAnalics value);

enum class DailyMilestone {
    Bronze,
    Silver,
    Gold,
    Crown,
};
std::string_view ToString(DailyMilestone value);

// A new parameter is simplest to add after lvl_pct_painted, value 6: the seven existing positions
// then stay as they are.
enum class PowerupAnalytics {
    powerup_info_count,
    time_opened,
    powerup_id,
    time_since_lvl_start,
    level_uid,
    pack_id,
    lvl_pct_painted,
};
std::string_view ToString(PowerupAnalytics value);

enum class SurveyAnalytics {
    survey_id,
    time_to_answer,
};
std::string_view ToString(SurveyAnalytics value);

enum class SurpriseLevelAnalytics {
    count_clicks,
};
std::string_view ToString(SurpriseLevelAnalytics value);

enum class TutorialStepCompletedAnalytics {
    tutorial_id,
    tutorial_version,
    step_number,
    step_name,
    is_last_step,
};
std::string_view ToString(TutorialStepCompletedAnalytics value);

enum class SkipTutorialAnalytics {
    current_step_number,
};
std::string_view ToString(SkipTutorialAnalytics value);

enum class PacksAnalytics {
    game_level_type,
};
std::string_view ToString(PacksAnalytics value);

enum class PowerupOfferAnalytics {
    powerup_accepted,
};
std::string_view ToString(PowerupOfferAnalytics value);

enum class ScreenAnalytics {
    screen_name,
    time_elapsed,
};
std::string_view ToString(ScreenAnalytics value);

enum class RenderedLobbyAnalytics {
    campaign_type,
    time_elapsed,
};
std::string_view ToString(RenderedLobbyAnalytics value);

// package_id sits between the two names shared with RenderedLobbyAnalytics, so time_elapsed is 2
// here and 1 there.
enum class RenderedLevelSelectionAnalytics {
    campaign_type,
    package_id,
    time_elapsed,
};
std::string_view ToString(RenderedLevelSelectionAnalytics value);

enum class ShareButtonClickedAnalytics {
    count_clicks,
    resource_value,
};
std::string_view ToString(ShareButtonClickedAnalytics value);

enum class SharedGameAnalytics {
    interval,
};
std::string_view ToString(SharedGameAnalytics value);

enum class CrownAnimationFinishedAnalytics {
    pack_name,
    pack_number,
};
std::string_view ToString(CrownAnimationFinishedAnalytics value);

enum class DailyRewardedAdAnalytics {
    is_available,
};
std::string_view ToString(DailyRewardedAdAnalytics value);

// level_uid is 1 and pack_id 2 here, against 4 and 5 in PowerupAnalytics, though the texts are the
// same.
enum class SkipLevelButtonAnalytics {
    time_since_lvl_start,
    level_uid,
    pack_id,
    count_clicks,
};
std::string_view ToString(SkipLevelButtonAnalytics value);

enum class DailySCButtonAnalytics {
    count_clicks,
};
std::string_view ToString(DailySCButtonAnalytics value);

enum class EventsAnalytics {
    count_clicks,
};
std::string_view ToString(EventsAnalytics value);

// A value other than 0 or 1, which takes a cast to make, comes back from ToString as an empty
// view.
enum class ErasedLevelAnalytics {
    count_clicks,
    last_score_achieved,
};
std::string_view ToString(ErasedLevelAnalytics value);

}  // namespace Quintara::Analytics
