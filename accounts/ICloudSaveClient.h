#pragma once
#include <memory>

#include "accounts/QuintaraCloudSyncResult.h"
#include "framework/async/Task.h"
#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Accounts {

// The game's cloud-save client: when the game may upload, the sync with its conflict answer, the
// previous generation's cloud copy, and the cloud-save analytics. Main thread.
class ICloudSaveClient {
public:
    virtual ~ICloudSaveClient() = default;

    // A sync has succeeded in this run of the app.
    virtual bool IsSynced() const = 0;
    // The previous generation's cloud copy; null when there is none to read (no social login).
    virtual KVKit::Task<std::shared_ptr<Persistence::SaveFile>> DownloadFromLegacyCloud() = 0;
    virtual KVKit::Task<QuintaraCloudSyncResult> Sync() = 0;
    // Sync with the failure popups; true when the save is in sync.
    virtual KVKit::Task<bool> SyncAndDisplayErrors() = 0;
    // Uploads the current save when a social login is active, the client is synced and uploads are
    // allowed; otherwise completes at once. An upload asked for while one runs is sent after it.
    // Callers need not wait.
    virtual KVKit::Task<void> Upload() = 0;
    // Uploads regardless of login, sync state and the remote flag.
    virtual KVKit::Task<void> ForceUpload() = 0;
    virtual void LogCloudSaveDisconnectAnalytics() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Accounts
