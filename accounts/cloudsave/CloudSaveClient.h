#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/ICloudSaveClient.h"
#include "accounts/ICloudSaveServices.h"
#include "engine/core/Subscription.h"
#include "framework/analytics/AnalyticsParameter.h"
#include "persistence/savearchive/ISaveArchive.h"

namespace Quintara::Accounts {

// The game's cloud-save client over the framework's cloud-save services. It uploads only while a
// social login is active, a sync has succeeded in this run and the remote switch allows it; a sync
// looks for the current cloud save, then for the previous generation's (which restarts the app
// into the migration), and then lets the services judge the conflict.
//
// Every wait polls every 100 ms on the main thread. A download gives up after 10 s, an upload
// after UploadTimeLimitMilliseconds; the sync's conflict waits for the player (whose popup answers
// Cancel to the back key). Uploads asked for while one runs are sent after it by the services.
// Once disposed (the game services are torn down for a restore) the client's running waits end
// without touching anything of the torn-down game.
class CloudSaveClient : public ICloudSaveClient {
public:
    static constexpr const char* legacyCloudSaveDirectory = "cloud-save/";
    static constexpr int MilisecondsToDownloadTimeout = 10000;
    static constexpr int UploadTimeLimitMilliseconds = 150000;
    static constexpr int PollMilliseconds = 100;
    static constexpr const char* DOWNLOAD_TIMEOUT = "Download timeout.";
    static constexpr const char* UPLOAD_TIMEOUT = "Upload timeout.";
    static constexpr const char* NOT_LOGGED_IN = "Attempt to sync while not logged in!";
    static constexpr const char* ALREADY_SYNCING = "Attempt to sync while syncing!";
    // The cloud-save state user property's stored values.
    static constexpr int CloudSaveStateActive = 0;
    static constexpr int CloudSaveStateDisconnected = 1;

    // What the client reaches in the folders above it; each may be empty.
    struct Hooks {
        // KVApp::CloudSave and KVApp::SaveArchive.
        std::function<std::shared_ptr<ICloudSaveServices>()> cloudSave;
        std::function<std::shared_ptr<Persistence::ISaveArchive>()> saveArchive;
        // Opens the failed-action notice (1 CloudSyncError, 2 CloudSyncCancel); onClose runs when it closed.
        std::function<void(int failedActionType, std::function<void()> onClose)> openFailedPopup;
        // Listens to every credit change; the subscription ends the listener.
        std::function<Engine::Subscription(std::function<void(const std::string&)>)> listenToCredits;
        // Disposes the game services and restarts the framework (the previous generation's save).
        std::function<void()> restartForMigration;
        // The migration's cloud flag.
        std::function<void(bool)> setCloudMigrationCompleted;
        // The game's cloud-save catalogue events and the cloud-save state user property.
        std::function<void(const std::string& cloudSaveId)> cloudSaveUploaded;
        std::function<void(const std::string& cloudSaveId)> cloudSaveDisconnected;
        std::function<void(int state)> changeCloudSaveState;
        std::function<void()> sendCloudSaveState;
        // InfoSetter::UpdateOrRescheduleLogin.
        std::function<void()> refreshAnalyticsUserId;
    };

    // Reads whether uploads are allowed ("FeatureToggleRemoteConfig"), listens to the credits and
    // sends the stored cloud-save state.
    explicit CloudSaveClient(Hooks hooks);
    ~CloudSaveClient() override;

    bool IsSynced() const override;
    KVKit::Task<std::shared_ptr<Persistence::SaveFile>> DownloadFromLegacyCloud() override;
    KVKit::Task<std::shared_ptr<Persistence::SaveFile>> DownloadFromBraskCloud();
    KVKit::Task<QuintaraCloudSyncResult> Sync() override;
    KVKit::Task<bool> SyncAndDisplayErrors() override;
    KVKit::Task<void> Upload() override;
    KVKit::Task<void> ForceUpload() override;
    void LogCloudSaveDisconnectAnalytics() override;
    void Dispose() override;

    // Whether ordinary uploads are allowed (the remote switch "CloudSaveUpload").
    bool CloudSaveUploadAllowed() const;
    // A credit changed: uploads when synced.
    void OnCreditsChanged(const std::string& creditName);

    // The default cloud parameters of an archive: its id and time, and the live game database's
    // completed levels and packages.
    static std::vector<KVKit::AnalyticsParameter> DefaultCloudParameters(const Persistence::SaveFile& save);

    struct State;

private:
    std::shared_ptr<State> state_;
    Engine::Subscription credits_;
};

}  // namespace Quintara::Accounts
