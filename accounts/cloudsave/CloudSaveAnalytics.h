/*
 * Declares one event type for each result the cloud-save service reports: its enabled status, and
 * the success or failure of an upload and of a restore. The constructor fills in the parameters
 * and EventName supplies the name, so success and failure are told apart by name.
 */
#pragma once
#include <string>

#include "analytics/KVAnalyticsEvent.h"
#include "persistence/savearchive/CloudSaveConflictResult.h"

namespace Quintara::Accounts {

// The cloud-save service's framework events.
class KVCloudSaveEnableStatus : public Analytics::KVAnalyticsEvent {
public:
    explicit KVCloudSaveEnableStatus(bool enabled);
    std::string EventName() const override { return "kv_cloud_save_enable_status"; }
};

class KVCloudSaveUploadSuccessAnalytics : public Analytics::KVAnalyticsEvent {
public:
    KVCloudSaveUploadSuccessAnalytics(const std::string& cloudSaveId, bool autoTrigger);
    std::string EventName() const override { return "kv_cloud_save"; }
};

// Carries the error text where the success event has the save's id; the trigger parameter is in
// both.
class KVCloudSaveUploadFailedAnalytics : public Analytics::KVAnalyticsEvent {
public:
    KVCloudSaveUploadFailedAnalytics(const std::string& error, bool autoTrigger);
    std::string EventName() const override { return "kv_cloud_save_failed"; }
};

// solutionByUser separates a choice made by the user from one made by the game, independently of
// what triggered the restore.
class KVCloudSaveRestoreSuccessAnalytics : public Analytics::KVAnalyticsEvent {
public:
    // Throws ArgumentOutOfRangeException naming "solution" for a value outside the enumeration.
    KVCloudSaveRestoreSuccessAnalytics(const std::string& cloudSaveId, bool autoTrigger,
                                       Persistence::CloudSaveConflictSolution solution, bool solutionByUser);
    std::string EventName() const override { return "kv_cloud_restore"; }
};

class KVCloudSaveRestoreFailedAnalytics : public Analytics::KVAnalyticsEvent {
public:
    KVCloudSaveRestoreFailedAnalytics(const std::string& error, bool autoTrigger);
    std::string EventName() const override { return "kv_cloud_restore_failed"; }
};

}  // namespace Quintara::Accounts
