#pragma once
#include <memory>
#include <string>

#include "framework/async/Promise.h"
#include "framework/async/Task.h"
#include "persistence/savearchive/CloudSaveConflictResult.h"
#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Accounts {

using Persistence::CloudSaveConflictResult;
using Persistence::CloudSaveConflictSolution;

// What a sync ended with: the solution and the save it kept or restored.
class CloudSaveSyncInfo {
public:
    CloudSaveConflictSolution ConflictSolution = CloudSaveConflictSolution::Cancel;
    std::shared_ptr<Persistence::SaveFile> SaveFile;
};

// The framework's cloud-save service: one save archive per game user in the cloud storage,
// uploaded, downloaded and synced with the game's conflict answer. Disabled until EnableServices;
// while disabled Upload, DownloadFromFolder and Sync are refused at once with a cancellation
// (KVKit::TaskCanceledException). Main thread; every promise settles on the main thread.
class ICloudSaveServices {
public:
    virtual ~ICloudSaveServices() = default;

    // "cloud-save-brask/"
    virtual const std::string& SaveFileCloudDirectoryPath() const = 0;
    virtual bool ServicesAreEnabled() const = 0;
    virtual bool IsAutoSaveEnabled() const = 0;
    virtual void EnableServices() = 0;
    virtual void DisableServices() = 0;
    // Told after every login step that can change the game user.
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void EnableAutoSave(int autoSaveIntervalInSeconds) = 0;
    virtual void DisableAutoSave() = 0;
    // A request made while an upload is in flight is sent after it.
    virtual KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> Upload(bool autoTrigger) = 0;
    virtual KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>> Sync(bool autoTrigger) = 0;
    virtual KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> DownloadFromFolder(
        const std::string& folderPath) = 0;
    // The user id last told.
    virtual const std::string& UserId() const = 0;
};

// Cloud-save services that are never enabled: where the real ones cannot be built (no save
// archive), they keep the id they are told and refuse every transfer as cancelled.
class DisabledCloudSaveServices : public ICloudSaveServices {
public:
    const std::string& SaveFileCloudDirectoryPath() const override { return directory_; }
    bool ServicesAreEnabled() const override { return false; }
    bool IsAutoSaveEnabled() const override { return false; }
    void EnableServices() override {}
    void DisableServices() override {}
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void EnableAutoSave(int) override {}
    void DisableAutoSave() override {}
    KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> Upload(bool) override {
        return Refused<Persistence::SaveFile>();
    }
    KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>> Sync(bool) override { return Refused<CloudSaveSyncInfo>(); }
    KVKit::Promise<std::shared_ptr<Persistence::SaveFile>> DownloadFromFolder(const std::string&) override {
        return Refused<Persistence::SaveFile>();
    }
    const std::string& UserId() const override { return userId_; }

private:
    template <class T>
    static KVKit::Promise<std::shared_ptr<T>> Refused() {
        return KVKit::Promise<std::shared_ptr<T>>::Rejected(
            KVKit::TaskCanceledException("The cloud-save services are not available."));
    }
    std::string directory_ = "cloud-save-brask/";
    std::string userId_;
};

}  // namespace Quintara::Accounts
