#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/IDLCManager.h"
#include "content/dlc/DLCMetadata.h"
#include "framework/util/Event.h"

namespace Engine {
class AssetBundle;
class AssetBundleCreateRequest;
class BundleWebRequest;
}  // namespace Engine

namespace KVKit {
class KVStopWatch;
class KVConditionWatcher;
}  // namespace KVKit

namespace Quintara::Content {

class DLCManager;
class IDLCAnalytics;

// One fetch of a downloadable bundle by the downloadable-content module (DLCRequest): from the next
// frame on it looks the metadata up, then loads the bundle from the app's files or downloads it
// through the versioned bundle cache, with a time limit from the bundle's size and a watchdog that
// aborts a download that stops moving. The callback receives the bundle or null, exactly once, on
// the main thread. Main thread only.
class DLCRequest : public std::enable_shared_from_this<DLCRequest> {
public:
    using Callback = IDLCManager::FetchCallback;
    using MetadataHandler = std::function<void(const DLCMetadata&)>;

    static constexpr float MINIMUM_DOWNLOAD_RATE_IN_KBPS = 25.0f;
    static constexpr float MAXIMUM_TIME_WITHOUT_PROGRESS_IN_SECONDS = 10.0f;
    // No download waits without a limit, however small the bundle says it is.
    static constexpr int MINIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS = 30;
    static constexpr int MAXIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS = 6 * 60 * 60;

    // Throws ArgumentNullException "dlc" or "dlcAnalytics". Nothing runs until Start.
    DLCRequest(std::shared_ptr<DLCManager> dlc, std::shared_ptr<IDLCAnalytics> dlcAnalytics, std::string dlcName,
               std::string dlcVariant, Callback callback);
    // The same, with a metadata handler subscribed at once.
    DLCRequest(std::shared_ptr<DLCManager> dlc, std::shared_ptr<IDLCAnalytics> dlcAnalytics, std::string dlcName,
               std::string dlcVariant, Callback callback, MetadataHandler fetchedMetadata);

    // Queues the work for the next frame on the main loop.
    void Start();

    const std::string& DlcName() const { return dlcName_; }
    const std::string& DlcVariant() const { return dlcVariant_; }
    const std::optional<DLCMetadata>& DlcMetadata() const { return dlcMetadata_; }
    // 0 to 1.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    const std::string& RequestId() const { return requestId_; }

    // Raised once the metadata is known and the load has started.
    KVKit::Event<const DLCMetadata&>& FetchedMetadataCallback() { return fetchedMetadataCallback_; }

    // The download time limit for a raw size in bytes at MINIMUM_DOWNLOAD_RATE_IN_KBPS (kilobits per
    // second), rounded to whole seconds and kept between the minimum and the maximum.
    static int DownloadTimeoutSeconds(std::int64_t rawSize);

private:
    void Run();
    void OnMetadata(std::optional<Content::DLCMetadata> metadata);
    void LocalLoad();
    void RemoteLoad();
    void WatchdogTick();
    void OnDownloaded();
    void Complete(std::shared_ptr<Engine::AssetBundle> bundle);
    void StopWatching();

    Callback callback_;
    std::string requestId_;
    float lastEvaluatedProgress_ = -1.0f;
    KVKit::Event<const Content::DLCMetadata&> fetchedMetadataCallback_;
    std::string dlcName_;
    std::string dlcVariant_;
    std::optional<Content::DLCMetadata> dlcMetadata_;
    float progress_ = 0.0f;
    std::shared_ptr<DLCManager> dlcManager_;
    std::shared_ptr<IDLCAnalytics> dlcAnalytics_;

    bool started_ = false;
    bool done_ = false;
    // The watchdog compares bytes: a download of unknown length moves without its share moving.
    std::int64_t lastEvaluatedBytes_ = -1;
    std::chrono::steady_clock::time_point startTime_{};
    std::shared_ptr<Engine::BundleWebRequest> download_;
    std::shared_ptr<Engine::AssetBundleCreateRequest> localLoad_;
    std::shared_ptr<KVKit::KVStopWatch> watchdog_;
    std::shared_ptr<KVKit::KVConditionWatcher> progressWatcher_;
};

}  // namespace Quintara::Content
