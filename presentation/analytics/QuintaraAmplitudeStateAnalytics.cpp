/*
 * Turns stored game state into text or event parameters and passes them to KVAnalytics for the
 * Amplitude platform. The functions do not call each other across types; what links them is the
 * stored preferences, such as the upload time that CloudSaveUploaded writes and
 * CloudSaveDisconnected later reports. The counters for days played and powerups are raised and
 * saved here before they are sent. Every reading of the current time goes through LocalNow, so a
 * replaced provider moves the upload time, the day count and the install age together.
 */
#include "presentation/analytics/QuintaraAmplitudeStateAnalytics.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AmplitudeUserProperties.h"
#include "analytics/KVAnalytics.h"
#include "analytics/senders/AmplitudeAnalytics.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/app/KVApp.h"
#include "framework/notifications/KVNotificationSystem.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "framework/time/DateTimeTicks.h"
#include "framework/util/TextFormat.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/ostrellocalization/Localization.h"
#include "startup/services/GameServices.h"

namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

namespace {

using Keys = StateAnalyticsKeys;
using Properties = AmplitudeUserProperties;
using KVKit::DateTimeTicks;

// Made on the first call, so a provider can be set before this unit's own statics would be ready.
// An empty function means the system clock.
std::function<KVKit::DateTime()>& NowProvider() {
    static std::function<KVKit::DateTime()> provider;
    return provider;
}

void SetProperty(const std::string& name, const std::string& value) {
    KVAnalytics::Instance().SetUserProperty(name, value, AmplitudeAnalytics::PLATFORM());
}

void SendEvent(const std::string& name, const std::vector<KVKit::AnalyticsParameter>& parameters) {
    KVAnalytics::Instance().SendEvent(name, parameters, AmplitudeAnalytics::PLATFORM());
}

// A missing date stays distinct from a default one, which lets both callers send nothing.
std::optional<KVKit::DateTime> InstallDate() {
    KVKit::DateTime date;
    if (!Persistence::KVPlayerPrefs::Instance().TryGet(Keys::CreationDate, date)) return std::nullopt;
    return date;
}

std::string DayText(const KVKit::DateTime& date) { return KVKit::TextFormat::Format("{0:yyyy-MM-dd}", date); }

}  // namespace

void SetLocalNowProvider(std::function<KVKit::DateTime()> provider) { NowProvider() = std::move(provider); }

KVKit::DateTime LocalNow() { return NowProvider() ? NowProvider()() : KVKit::DateTime::Now(); }

void CloudSaveState::Send() {
    switch (Persistence::KVPlayerPrefs::Get<int>(Keys::CloudSaveStatus, -1)) {
        case -1:
            SetProperty(Properties::CLOUD_SAVE_STATE, Properties::CloudSaveStates::NOT_USED);
            break;
        case 0:
            SetProperty(Properties::CLOUD_SAVE_STATE, Properties::CloudSaveStates::ACTIVE);
            break;
        case 1:
            SetProperty(Properties::CLOUD_SAVE_STATE, Properties::CloudSaveStates::DISCONNECTED);
            break;
        // With nothing sent, the property is left as the last successful report set it.
        default:
            break;
    }
}

// The state is stored first because Send reads it back from the preferences. A value outside -1 to
// 1 is therefore kept but not reported.
void CloudSaveState::ChangeStateAndSend(int newState) {
    Persistence::KVPlayerPrefs::Set<int>(Keys::CloudSaveStatus, newState);
    Send();
}

void CloudSaveUploaded::Send(const std::string& cloudSaveId) {
    Persistence::KVPlayerPrefs::Set<std::int64_t>(Keys::LastCloudSaveUploadDateTime,
                                                  DateTimeTicks::ToTicks(LocalNow()));
    const bool firstTime = Persistence::KVPlayerPrefs::Get<bool>(Keys::CloudSaveUploadIsFirstTime, true);
    SendEvent("cloud_save_uploaded", {{"cloud_save_id", cloudSaveId}, {"is_first_time", firstTime}});
    // Cleared only after the event has gone out, so a failure before this point leaves the next
    // upload marked as the first.
    if (firstTime) Persistence::KVPlayerPrefs::Set<bool>(Keys::CloudSaveUploadIsFirstTime, false);
}

void CloudSaveDisconnected::Send(const std::string& /*cloudSaveId*/) {
    const auto ticks = Persistence::KVPlayerPrefs::Get<std::int64_t>(Keys::LastCloudSaveUploadDateTime, 0);
    SendEvent("cloud_save_disconnected", {{"upload_date", DayText(DateTimeTicks::FromTicks(ticks))}});
}

void CreationDate::Send() {
    if (const auto date = InstallDate()) SetProperty(Properties::CREATION_DATE, DayText(*date));
}

void DaysSinceCreation::Send() {
    const auto date = InstallDate();
    if (!date) return;
    // Measures elapsed time, not calendar days: 36 hours give 1.5, which rounds to 2, while 11
    // hours give 0. The ticks are subtracted as integers first, so no precision is lost on the
    // large values.
    const double days = static_cast<double>(DateTimeTicks::ToTicks(LocalNow()) - DateTimeTicks::ToTicks(*date)) /
                        static_cast<double>(DateTimeTicks::TicksPerDay);
    SetProperty(Properties::DAYS_SINCE_CREATION, std::to_string(static_cast<long long>(std::llround(days))));
}

void DaysPlayed::Send() {
    const KVKit::DateTime now = LocalNow();
    const KVKit::DateTime last =
        DateTimeTicks::FromTicks(Persistence::KVPlayerPrefs::Get<std::int64_t>(Keys::LastRegisteredPlayedDay, 0));
    // Compares the calendar date, not the time passed: calls at 23:50 and 00:10 count as two days,
    // calls at 00:10 and 23:50 of one day as one. A clock set back to another date counts as a new
    // day too.
    if (last.Day == now.Day && last.Month == now.Month && last.Year == now.Year) return;
    const int count = Persistence::KVPlayerPrefs::Get<int>(Keys::DaysPlayed, 0) + 1;
    Persistence::KVPlayerPrefs::Set<int>(Keys::DaysPlayed, count);
    // Must be saved along with the count, or the next call on the same day would count again.
    Persistence::KVPlayerPrefs::Set<std::int64_t>(Keys::LastRegisteredPlayedDay, DateTimeTicks::ToTicks(now));
    SetProperty(Properties::DAYS_PLAYED, std::to_string(count));
}

void CumulativePurchases::Send() {
    SetProperty(Properties::CUMULATIVE_PURCHASES,
                std::to_string(Engine::PlayerPrefs::GetInt(Keys::CumulativePurchases, 0)));
}

void Experiment::Send() {
    nlohmann::json experiments = nlohmann::json::array();
    // Without a remote configuration the empty array is still sent, as "[]". Empty texts are
    // skipped, so a place in the array does not give the experiment's number: texts in 2 and 5
    // alone become elements 0 and 1.
    if (KVKit::IRemoteConfig* remote = KVKit::KVApp::RemoteConfig()) {
        for (int i = 1; i <= MAX_EXPERIMENT_REMOTES; ++i) {
            std::string text = remote->GetValue("experiment_" + std::to_string(i));
            if (!text.empty()) experiments.push_back(std::move(text));
        }
    }
    SetProperty(Properties::EXPERIMENT, experiments.dump());
}

void GameLanguage::Send() {
    SetProperty(Properties::GAME_LANGUAGE, OstrelLocalization::UI::Localization::CurrentLanguage());
}

void TotalLevelsFinished::Send() {
    const auto database = ServiceLocator::GameServices::GetService<Persistence::IDatabase>();
    // Sends nothing rather than 0, so a missing database does not look like a player without
    // progress.
    if (!database) return;
    SetProperty(Properties::TOTAL_LEVELS_FINISHED,
                std::to_string(Persistence::LevelProgressDao::GetTotalLevelAttempts(*database)));
}

void CrownNumber::Send(int completedPackages) {
    SetProperty(Properties::CROWNS_NUMBER, std::to_string(completedPackages));
}

void NotificationState::Send() {
    bool allowed = false;
    try {
        allowed = KVKit::KVNotificationSystem::instance().isNotificationAllowed();
    } catch (const std::exception&) {
        // Not configured: nothing can be shown, so nothing is allowed.
    }
    SetProperty(Properties::NOTIFICATION_STATE, allowed ? "1" : "0");
}

void ProgressionConfigId::Send(int progressionVersions) {
    SetProperty(Properties::PROGRESSION_CONFIG_ID, std::to_string(progressionVersions));
}

// There is no check for repeats as in DaysPlayed, so call this exactly once per use; each call
// adds one and saves the total before sending it.
void TotalPowerUpsUsed::Report() {
    const int count = Persistence::KVPlayerPrefs::Get<int>(Keys::PowerUpUsedLifeTimeCount, 0) + 1;
    Persistence::KVPlayerPrefs::Set<int>(Keys::PowerUpUsedLifeTimeCount, count);
    SetProperty(Properties::TOTAL_POWERUPS_USED, std::to_string(count));
}

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
