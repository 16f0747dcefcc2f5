/*
 * Stands in for the cloud save in tests that only care how often an upload is requested. Its tasks
 * are already completed when returned, so waiting code can go on without a frame loop. Syncing
 * always fails and a download yields no save file.
 */
#pragma once
#include <memory>

#include "accounts/ICloudSaveClient.h"

namespace Quintara::Accounts::Testing {

// A cloud-save client that only counts the uploads it is asked for.
class CountingCloudSaveClient : public ICloudSaveClient {
public:
    bool IsSynced() const override { return false; }
    KVKit::Task<std::shared_ptr<Persistence::SaveFile>> DownloadFromLegacyCloud() override {
        return KVKit::Task<std::shared_ptr<Persistence::SaveFile>>::FromResult(nullptr);
    }
    KVKit::Task<QuintaraCloudSyncResult> Sync() override {
        return KVKit::Task<QuintaraCloudSyncResult>::FromResult(QuintaraCloudSyncResult::Fail);
    }
    KVKit::Task<bool> SyncAndDisplayErrors() override { return KVKit::Task<bool>::FromResult(false); }
    KVKit::Task<void> Upload() override {
        ++UploadRequests;
        return KVKit::Task<void>::FromResult();
    }
    // Goes through Upload, so a forced upload raises the same counter by one.
    KVKit::Task<void> ForceUpload() override { return Upload(); }
    void LogCloudSaveDisconnectAnalytics() override {}
    void Dispose() override {}

    int UploadRequests = 0;
};

}  // namespace Quintara::Accounts::Testing
