/*
 * Fills the three tables that turn a failure into the text keys of the notice's message, title and
 * button. The accessors in the header look up failedActionType with at(), which throws
 * std::out_of_range for a failure that has no row.
 */
#include "screens/popups/FailedActionSceneArguments.h"

namespace Quintara::Popups {

// A new failure needs a row in each table. AutomaticCloudSyncError reuses the message and button
// keys of CloudSyncError and differs in its title.
FailedActionSceneArguments::FailedActionSceneArguments()
    : messages_{{FailedActionType::Purchase, "FeedbackSubscriptionHintFailDescriptionLocaleKey"},
                {FailedActionType::CloudSyncError, "CloudSaveSyncErrorDescriptionLocaleKey"},
                {FailedActionType::CloudSyncCancel, "CloudSaveSyncCancelDescriptionLocaleKey"},
                {FailedActionType::AutomaticCloudSyncError, "CloudSaveSyncErrorDescriptionLocaleKey"}},
      titles_{{FailedActionType::Purchase, "FeedbackSubscriptionHintFailTitleLocaleKey"},
              {FailedActionType::CloudSyncError, "CloudSaveSyncErrorTitleLocaleKey"},
              {FailedActionType::CloudSyncCancel, "CloudSaveSyncCancelTitleLocaleKey"},
              {FailedActionType::AutomaticCloudSyncError, "CloudSaveAutomaticSyncErrorTitleLocaleKey"}},
      buttons_{{FailedActionType::Purchase, "FeedbackSubscriptionHintFailButtonLocaleKey"},
               {FailedActionType::CloudSyncError, "CloudSaveSyncErrorConfirmButtonLocaleKey"},
               {FailedActionType::CloudSyncCancel, "CloudSaveSyncCancelConfirmButtonLocaleKey"},
               {FailedActionType::AutomaticCloudSyncError, "CloudSaveSyncErrorConfirmButtonLocaleKey"}} {}

}  // namespace Quintara::Popups
