#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/IDLCManager.h"
#include "content/dlc/DLCMetadata.h"
#include "engine/assets/BundleCache.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/util/Event.h"

namespace Engine {
class AssetBundle;
class HttpRequest;
}  // namespace Engine

namespace KVKit {
class KVStopWatch;
}

namespace Quintara::Accounts {
class IAuthProvider;
class IKVLogin;
}  // namespace Quintara::Accounts

namespace Quintara::Persistence {
class IKVObjectSerializer;
}

namespace Quintara::Content {

class DLCRequest;
class IDLCAnalytics;

// The downloadable-content module: turns a content name into its loaded bundle. The metadata
// record comes from the app's packaged files when the content ships with the app, otherwise from
// the game-services backend (with the game user's id token, after an anonymous login when there is
// no game user), falling back to the record cached on the device. A downloaded record is used
// only when it names exactly the content asked for, its address is HTTPS on an allowed host and
// its version and checksum can be checked; the bundle then comes through the engine's versioned
// bundle cache, checked by size and CRC. Every wait has a time limit; every answer reaches its
// caller on the main thread. Main thread only.
class DLCManager : public KVKit::IKVAppComponent, public IDLCManager, public std::enable_shared_from_this<DLCManager> {
public:
    using MetadataCallback = std::function<void(std::optional<DLCMetadata>)>;

    static constexpr const char* METADATA_EXTENSION = ".json";
    static constexpr const char* SUCCESS_LOG = "fetched metadata from ({0}) with success: {1}";
    static constexpr const char* ERROR_LOG = "no valid metadata found for {0} in ({1}).";
    // Hosts besides the game-services host that may serve bundles: "host" (port 443) or
    // "host:port", separated by commas.
    static constexpr const char* BundleHostsSetting = "QUINTARA_DLC_BUNDLE_HOSTS";
    static constexpr int METADATA_TIMEOUT_IN_SECONDS = 20;
    // How long a login and an id-token fetch may take before the request goes on without them.
    static constexpr float LOGIN_TIME_LIMIT_IN_SECONDS = 40.0f;
    static constexpr float TOKEN_TIME_LIMIT_IN_SECONDS = 40.0f;

    // Throws ArgumentNullException "objectSerializer" or "dlcAnalytics". `uniqueString` makes the
    // request ids (empty: the save archive's unique text).
    DLCManager(std::shared_ptr<Persistence::IKVObjectSerializer> objectSerializer,
               std::shared_ptr<IDLCAnalytics> dlcAnalytics, std::function<std::string()> uniqueString = {});

    // ---- the module ----
    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    // ---- bundles ----
    std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, const std::string& variant,
                                      FetchCallback callback) override;
    std::shared_ptr<DLCRequest> Fetch(const std::string& dlcName, FetchCallback callback) override;
    void DeleteFromCache(const std::string& dlcName, const std::string& variant,
                         std::function<void()> callback) override;
    void DeleteFromCache(const std::string& dlcName, std::function<void()> callback) override;
    // Raised after every completed bundle fetch, with the bundle or null.
    KVKit::Event<std::shared_ptr<Engine::AssetBundle>> OnFetchAssetBundle;

    // ---- metadata ----
    // The metadata lookup alone; the callback receives the usable record or nothing.
    void Fetch(const std::string& dlcName, const std::string& dlcVariant, MetadataCallback callback);
    void Fetch(const std::string& dlcName, MetadataCallback callback);
    // Whether the record of the content is among the local content folder's files.
    void IsDLCOnDisk(const std::string& dlcName, const std::string& variant, const std::function<void(bool)>& callback);
    // The usable record cached in the persistent data folder, or nothing.
    std::optional<DLCMetadata> FetchFromCache(const std::string& dlcName, const std::string& variant);
    // Deletes the cached record of the content.
    void DeleteFromDataPath(const std::string& dlcName);

    // The local content folder: the app's packaged read-only files unless set (debug builds only).
    std::string LocalPath();
    void SetLocalPath(const std::string& path);

    // ---- rules ----
    // Why the record may not be used for the content asked for (empty: it may). `packaged`: a
    // record of the local content folder, whose address is a path inside that folder.
    std::string Refusal(const DLCMetadata& metadata, const std::string& askedFor, bool packaged) const;
    // Why a bundle may not be downloaded from `url` (empty: it may): HTTPS on the game-services
    // host or a host of BundleHostsSetting, without user information.
    static std::string AddressRefusal(const std::string& url, const std::vector<std::string>& allowedHosts);
    // The game-services authority and the hosts of BundleHostsSetting, in lower case.
    static std::vector<std::string> AllowedBundleHosts();
    // The path and query of the metadata request (name and store escaped).
    static std::string MetadataRequestPath(const std::string& nameAndVariant, const std::string& store);

    // Where downloaded bundles are kept.
    Engine::BundleCache BundleCache() const;
    void SetBundleCache(std::optional<Engine::BundleCache> cache) { bundleCache_ = std::move(cache); }

    // Queues work for the next frame on the main loop (the dispatcher, else the lifecycle manager).
    static void OnMainLoop(std::function<void()> work);

    // What a request needs of the module.
    std::string NewRequestId() const { return uniqueString_(); }
    void RequestEnded(const std::shared_ptr<DLCRequest>& request, const std::shared_ptr<Engine::AssetBundle>& bundle);
    // After a good download: evicts an older version, then keeps the new record.
    void KeepDownloadedRecord(const DLCMetadata& metadata, const std::string& nameAndVariant);

private:
    std::optional<DLCMetadata> ReadMetadataFile(const std::filesystem::path& baseFolder, const std::string& name,
                                                const std::string& folderLabel, bool packaged);
    std::optional<DLCMetadata> UsableRecord(std::string_view text, const std::string& askedFor, bool packaged,
                                            std::string* refusal) const;
    void FetchFromServer(const std::string& dlcName, const std::string& variant, MetadataCallback callback);
    void LoginEnded(int generation, const std::string& outcome);
    void RequestWithToken(const std::string& nameAndVariant, MetadataCallback callback);
    void SendMetadataRequest(const std::string& nameAndVariant, const std::string& token, MetadataCallback callback);
    void OnMetadataAnswer(const std::string& nameAndVariant, const std::string& path, Engine::HttpRequest& request,
                          std::chrono::steady_clock::time_point start, const MetadataCallback& callback);
    void MetadataFailed(const std::string& nameAndVariant, const std::string& reason, const MetadataCallback& callback);
    std::optional<DLCMetadata> CachedRecordToEvict(const std::string& nameAndVariant) const;
    std::filesystem::path PersistentStoreFolder() const;
    std::string LocalFolder() const;
    static std::string StoreName();
    std::shared_ptr<Accounts::IAuthProvider> Auth() const;
    std::shared_ptr<Accounts::IKVLogin> Login() const;

    std::string localPath_;
    std::shared_ptr<Persistence::IKVObjectSerializer> objectSerializer_;
    std::shared_ptr<IDLCAnalytics> dlcAnalytics_;
    std::vector<std::function<void()>> authenticatedFetchRequests_;
    bool isLoggingIn_ = false;

    std::function<std::string()> uniqueString_;
    int loginGeneration_ = 0;
    std::shared_ptr<KVKit::KVStopWatch> loginTimeLimit_;
    std::optional<Engine::BundleCache> bundleCache_;
    std::set<std::shared_ptr<DLCRequest>> running_;
};

}  // namespace Quintara::Content
