#pragma once

namespace Quintara::Popups {

// Which failure the failure notice reports.
enum class FailedActionType { Purchase = 0, CloudSyncError = 1, CloudSyncCancel = 2, AutomaticCloudSyncError = 3 };

}  // namespace Quintara::Popups
