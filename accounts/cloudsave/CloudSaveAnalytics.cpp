/*
 * Fills the cloud-save events with their parameters and turns flags and the conflict solution into
 * fixed words. In each constructor the number handed to KVAnalyticsEvent equals the number of
 * AddParameter calls, so keep the two equal when a parameter is added.
 */
#include "accounts/cloudsave/CloudSaveAnalytics.h"

#include "framework/errors/ArgumentOutOfRangeException.h"

namespace Quintara::Accounts {

namespace {

const char* Trigger(bool autoTrigger) { return autoTrigger ? "auto" : "manual"; }

// The words are not the enumerators' names: Remote becomes "cloud", Ignore "equals" and Cancel
// "canceled". They are literals, so the returned pointers stay valid.
const char* SaveChosen(Persistence::CloudSaveConflictSolution solution) {
    switch (solution) {
        case Persistence::CloudSaveConflictSolution::Cancel:
            return "canceled";
        case Persistence::CloudSaveConflictSolution::Local:
            return "local";
        case Persistence::CloudSaveConflictSolution::Remote:
            return "cloud";
        case Persistence::CloudSaveConflictSolution::Ignore:
            return "equals";
    }
    // The switch has no default, so a number cast to the enumeration without a matching case ends
    // up at this throw.
    throw KVKit::ArgumentOutOfRangeException("solution");
}

}  // namespace

KVCloudSaveEnableStatus::KVCloudSaveEnableStatus(bool enabled) : KVAnalyticsEvent(1) {
    AddParameter("status", enabled ? "true" : "false");
}

KVCloudSaveUploadSuccessAnalytics::KVCloudSaveUploadSuccessAnalytics(const std::string& cloudSaveId, bool autoTrigger)
    : KVAnalyticsEvent(2) {
    AddParameter("cloud_save_id", cloudSaveId);
    AddParameter("trigger", Trigger(autoTrigger));
}

KVCloudSaveUploadFailedAnalytics::KVCloudSaveUploadFailedAnalytics(const std::string& error, bool autoTrigger)
    : KVAnalyticsEvent(2) {
    AddParameter("error", error);
    AddParameter("trigger", Trigger(autoTrigger));
}

KVCloudSaveRestoreSuccessAnalytics::KVCloudSaveRestoreSuccessAnalytics(const std::string& cloudSaveId, bool autoTrigger,
                                                                       Persistence::CloudSaveConflictSolution solution,
                                                                       bool solutionByUser)
    : KVAnalyticsEvent(4) {
    AddParameter("cloud_save_id", cloudSaveId);
    AddParameter("trigger", Trigger(autoTrigger));
    // This can throw, which ends the constructor, so no event with only part of its parameters
    // comes into being.
    AddParameter("save_chosen", SaveChosen(solution));
    AddParameter("solution_source", solutionByUser ? "user" : "game");
}

KVCloudSaveRestoreFailedAnalytics::KVCloudSaveRestoreFailedAnalytics(const std::string& error, bool autoTrigger)
    : KVAnalyticsEvent(2) {
    AddParameter("error", error);
    AddParameter("trigger", Trigger(autoTrigger));
}

}  // namespace Quintara::Accounts
