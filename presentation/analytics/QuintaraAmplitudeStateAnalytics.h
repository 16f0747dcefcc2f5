#pragma once
#include <functional>
#include <string>

#include "framework/time/DateTime.h"

// The product-analytics user properties and events whose values come from game state: typed
// preferences, the game database, the remote configuration and the current language. Each is
// addressed to AmplitudeAnalytics::PLATFORM; nothing is kept in memory between calls.
namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

// Preference keys (typed framework preferences unless noted).
struct StateAnalyticsKeys {
    static constexpr const char* CloudSaveStatus = "CloudSaveStatus";                           // int, -1 when absent
    static constexpr const char* CloudSaveUploadIsFirstTime = "CloudSaveUploadIsFirstTimeKey";  // flag, true
    static constexpr const char* LastCloudSaveUploadDateTime = "LastCloudSaveUploadDateTime";   // ticks
    static constexpr const char* CreationDate = "kv_creation_date";                             // date-time
    static constexpr const char* CumulativePurchases = "user_property_cumulative_purchases";    // engine prefs
    static constexpr const char* LastRegisteredPlayedDay = "LastRegisteredPlayedDay";           // ticks
    static constexpr const char* DaysPlayed = "DaysPlayed";
    static constexpr const char* PowerUpUsedLifeTimeCount = "PowerUpUsedLifeTimeCount";
};

// "cloud_save_state" from "CloudSaveStatus": -1 "NotUsed", 0 "Active", 1 "Disconnected"; any
// other stored value sends nothing.
struct CloudSaveState {
    static void Send();
    static void ChangeStateAndSend(int newState);
};

// "cloud_save_uploaded": "cloud_save_id", "is_first_time" (1 on the install's first report only).
// Records the upload time.
struct CloudSaveUploaded {
    static void Send(const std::string& cloudSaveId);
};

// "cloud_save_disconnected": "upload_date", the last recorded upload as yyyy-MM-dd.
struct CloudSaveDisconnected {
    static void Send(const std::string& cloudSaveId);
};

// "creation_date": the install date as yyyy-MM-dd; nothing without an install date.
struct CreationDate {
    static void Send();
};

// "days_since_creation": whole days from the install date to now, rounded; nothing without one.
struct DaysSinceCreation {
    static void Send();
};

// "days_played": counts each calendar day once, sending the new count on the first call of a day.
struct DaysPlayed {
    static void Send();
};

// "cumulative_purchases" from the engine preference "user_property_cumulative_purchases".
struct CumulativePurchases {
    static void Send();
};

// "experiment": the non-empty remote texts of "experiment_1" … "experiment_10" as a JSON array.
struct Experiment {
    static constexpr int MAX_EXPERIMENT_REMOTES = 10;
    static void Send();
};

// "game_language": the current language of the text store.
struct GameLanguage {
    static void Send();
};

// "total_levels_finished": the attempts of every level-progress row of the game database, summed.
struct TotalLevelsFinished {
    static void Send();
};

// "crowns_number": the completed packages of the classic, expert and daily campaigns that exist,
// as the caller counts them (Campaign::CampaignLib::GetCurrentCrowns).
struct CrownNumber {
    static void Send(int completedPackages);
};

// "notification_state": "1" when the local notification system allows notifications, else "0"
// (also when the system cannot be made).
struct NotificationState {
    static void Send();
};

// "progression_config_id": the classic campaign's progression version plus the expert
// campaign's, each counted by the caller only when that campaign is registered.
struct ProgressionConfigId {
    static void Send(int progressionVersions);
};

// "total_powerups_used": counts one more powerup use and sends the lifetime count.
struct TotalPowerUpsUsed {
    static void Report();
};

// The local time the catalogue reads as now; tests replace it (null restores the system clock).
void SetLocalNowProvider(std::function<KVKit::DateTime()> provider);
KVKit::DateTime LocalNow();

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
