#pragma once
#include <memory>
#include <string>
#include <vector>

#include "accounts/ICloudSaveServices.h"
#include "accounts/cloudsave/ICloudStorage.h"
#include "framework/time/KVStopWatch.h"
#include "persistence/savearchive/IGameSaveManager.h"
#include "persistence/savearchive/ISaveArchive.h"
#include "persistence/savearchive/ISaveFileEncoder.h"

namespace Quintara::Accounts {

// The cloud-save service over the cloud storage: the user's archive is the object
// "cloud-save-brask/" + user id with the metadata "game-metadata" (the header's game information)
// and "header" (the header's JSON).
//
// Uploads go one at a time: one asked for while another is in flight is sent when it has ended
// (requests waiting together share one upload of the save as it is then). An upload and a sync's
// download each have a time limit; a late answer is dropped. A restore runs on the main thread
// after the sync's promise has resolved, so the caller hears the answer before the app restarts.
// A remote archive that lacks one of the save manager's files is refused. Main thread.
class CloudSaveServices : public ICloudSaveServices, public std::enable_shared_from_this<CloudSaveServices> {
public:
    static constexpr const char* GAME_METADATA_NAME = "game-metadata";
    static constexpr const char* HEADER_METADATA_NAME = "header";
    static constexpr const char* CANCEL_CONFLICT_RESOLUTION_MESSAGE = "User chose to cancel the conflict resolution";
    static constexpr const char* DISABLED_MESSAGE = "The cloud-save services are disabled.";
    static constexpr const char* NO_USER_UPLOAD =
        "Cannot upload save files without setting user id. Call SetUserId with a valid user id.";
    static constexpr const char* NO_USER_DOWNLOAD =
        "Cannot download save files without setting user id. Call SetUserId with a valid user id.";
    static constexpr const char* INVALID_FORMAT = "Remote save was not in a valid format";
    static constexpr const char* NOT_COMPATIBLE = "Remote save is not compatible with this version";
    static constexpr const char* UPLOAD_TIMED_OUT = "The upload did not end in time.";
    static constexpr const char* DOWNLOAD_TIMED_OUT = "The download did not end in time.";
    static constexpr const char* Source = "CloudSaveServices";
    static constexpr int64_t MAX_DOWNLOAD_BYTES = 104857600;
    static constexpr double DEFAULT_UPLOAD_TIME_LIMIT = 120.0;
    static constexpr double DEFAULT_DOWNLOAD_TIME_LIMIT = 90.0;

    // Throws ArgumentNullException naming "saveManager", "cloudStorage", "saveArchive" or "fileEncoder".
    CloudSaveServices(std::shared_ptr<Persistence::IGameSaveManager> saveManager,
                      std::shared_ptr<ICloudStorage> cloudStorage,
                      std::shared_ptr<Persistence::ISaveArchive> saveArchive,
                      std::shared_ptr<Persistence::ISaveFileEncoder> fileEncoder);

    const std::string& SaveFileCloudDirectoryPath() const override { return directory_; }
    bool ServicesAreEnabled() const override { return enabled_; }
    bool IsAutoSaveEnabled() const override { return enabled_ && autoSaveTimer != nullptr; }
    void EnableServices() override;
    void DisableServices() override;
    void SetUserId(const std::string& userId) override;
    void EnableAutoSave(int autoSaveIntervalInSeconds) override;
    void DisableAutoSave() override;
    KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> Upload(bool autoTrigger) override;
    KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>> Sync(bool autoTrigger) override;
    KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> DownloadFromFolder(const std::string& folderPath) override;

    const std::string& UserId() const override { return userId_; }
    bool UploadInFlight() const { return uploading_; }
    // Seconds of real time an upload, and a download, may take.
    void SetTimeLimits(double uploadSeconds, double downloadSeconds) {
        uploadTimeLimit_ = uploadSeconds;
        downloadTimeLimit_ = downloadSeconds;
    }

    std::shared_ptr<KVKit::KVStopWatch> autoSaveTimer;

private:
    using SavePromise = KVKit::Promise<std::shared_ptr<Persistence::SaveFile>>;
    using SyncPromise = KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>>;
    struct Waiting {
        bool autoTrigger = false;
        SavePromise promise;
    };

    void StartAutoSave();
    void StopAutoSave();
    void RunUpload(std::vector<Waiting> waiting);
    void UploadFailed(const std::vector<Waiting>& waiting, const std::string& text);
    void UploadEnded();
    void ResolveConflict(SyncPromise promise, bool autoTrigger, std::shared_ptr<Persistence::SaveFile> remote);
    void Restore(std::shared_ptr<Persistence::SaveFile> remote, bool autoTrigger);
    static KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> Cancelled();

    std::shared_ptr<Persistence::IGameSaveManager> saveManager;
    std::shared_ptr<ICloudStorage> cloudStorage;
    std::shared_ptr<Persistence::ISaveArchive> saveArchive;
    std::shared_ptr<Persistence::ISaveFileEncoder> fileEncoder;
    std::string directory_ = "cloud-save-brask/";
    std::string userId_;
    bool enabled_ = false;
    bool uploading_ = false;
    std::vector<Waiting> queued_;
    double uploadTimeLimit_ = DEFAULT_UPLOAD_TIME_LIMIT;
    double downloadTimeLimit_ = DEFAULT_DOWNLOAD_TIME_LIMIT;
};

class CloudSaveFactory {
public:
    static std::shared_ptr<CloudSaveServices> Create(std::shared_ptr<Persistence::IGameSaveManager> saveManager,
                                                     std::shared_ptr<ICloudStorage> cloudStorage,
                                                     std::shared_ptr<Persistence::ISaveArchive> saveArchive,
                                                     std::shared_ptr<Persistence::ISaveFileEncoder> fileEncoder) {
        return std::make_shared<CloudSaveServices>(std::move(saveManager), std::move(cloudStorage),
                                                   std::move(saveArchive), std::move(fileEncoder));
    }
};

}  // namespace Quintara::Accounts
