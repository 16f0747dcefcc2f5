/*
 * Carries one DLC request from a name and variant to a loaded asset bundle. Start defers to Run on
 * the main loop, Run fetches the metadata, and OnMetadata picks LocalLoad or RemoteLoad by whether
 * the DLC is on disk. Both loads report through progress_; a remote one is also watched by
 * WatchdogTick and judged in OnDownloaded. Success and failure both end in Complete, which hands
 * the callback the bundle or null and then tells the manager. The steps hold the request through
 * shared_from_this, so a shared_ptr must own it before Start is called.
 */
#include "content/dlc/DLCFetchRequest.h"

#include <cmath>

#include "content/dlc/DLCManager.h"
#include "content/dlc/IDLCAnalytics.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleWebRequest.h"
#include "engine/assets/Hash128.h"
#include "engine/core/Debug.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/net/WebRequests.h"
#include "framework/time/KVTimer.h"

namespace Quintara::Content {

namespace fs = std::filesystem;

DLCRequest::DLCRequest(std::shared_ptr<DLCManager> dlc, std::shared_ptr<IDLCAnalytics> dlcAnalytics,
                       std::string dlcName, std::string dlcVariant, Callback callback)
    : callback_(std::move(callback)),
      dlcName_(std::move(dlcName)),
      dlcVariant_(std::move(dlcVariant)),
      dlcManager_(std::move(dlc)),
      dlcAnalytics_(std::move(dlcAnalytics)) {
    // The members are tested because the parameters were moved from in the initializer list.
    if (!dlcManager_) throw KVKit::ArgumentNullException("dlc");
    if (!dlcAnalytics_) throw KVKit::ArgumentNullException("dlcAnalytics");
}

DLCRequest::DLCRequest(std::shared_ptr<DLCManager> dlc, std::shared_ptr<IDLCAnalytics> dlcAnalytics,
                       std::string dlcName, std::string dlcVariant, Callback callback, MetadataHandler fetchedMetadata)
    : DLCRequest(std::move(dlc), std::move(dlcAnalytics), std::move(dlcName), std::move(dlcVariant),
                 std::move(callback)) {
    fetchedMetadataCallback_.Subscribe(std::move(fetchedMetadata));
}

// A download of 1,000,000 bytes is 8,000 kilobits, which is divided by the minimum rate and
// rounded to whole seconds. The result is kept between the two limits, so a zero or negative size
// gives the minimum.
int DLCRequest::DownloadTimeoutSeconds(std::int64_t rawSize) {
    // Bytes to kilobits, then seconds at the minimum rate.
    const double seconds = std::round(static_cast<double>(rawSize) * 8.0 / 1000.0 / MINIMUM_DOWNLOAD_RATE_IN_KBPS);
    if (!(seconds >= MINIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS)) return MINIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS;
    if (seconds > MAXIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS) return MAXIMUM_DOWNLOAD_TIMEOUT_IN_SECONDS;
    return static_cast<int>(seconds);
}

void DLCRequest::Start() {
    // A second call does nothing, so one object makes one request.
    if (started_) return;
    started_ = true;
    auto self = shared_from_this();
    DLCManager::OnMainLoop([self] { self->Run(); });
}

void DLCRequest::Run() {
    requestId_ = dlcManager_->NewRequestId();
    auto self = shared_from_this();
    dlcManager_->Fetch(dlcName_, dlcVariant_,
                       DLCManager::MetadataCallback(
                           [self](std::optional<Content::DLCMetadata> m) { self->OnMetadata(std::move(m)); }));
}

void DLCRequest::OnMetadata(std::optional<Content::DLCMetadata> metadata) {
    dlcMetadata_ = std::move(metadata);
    if (!dlcMetadata_) {
        Engine::Debug::LogError("Can't find metadata for dlc: " + dlcName_ + dlcVariant_);
        Complete(nullptr);
        return;
    }
    auto self = shared_from_this();
    dlcManager_->IsDLCOnDisk(dlcName_, dlcVariant_, [self](bool onDisk) {
        if (onDisk)
            self->LocalLoad();
        else
            self->RemoteLoad();
        // Handlers hear of the metadata after the load has been started, on either path; when no
        // metadata was found they are not called.
        self->fetchedMetadataCallback_.Invoke(*self->dlcMetadata_);
    });
}

void DLCRequest::LocalLoad() {
    const fs::path file = fs::path(dlcManager_->LocalPath()) / dlcMetadata_->Url;
    localLoad_ = Engine::AssetBundle::LoadFromFileAsync(file, *dlcMetadata_->Checksum());
    auto self = shared_from_this();
    // The condition does the work here: each evaluation copies the load's progress, and it turns
    // true once the request is done. The action itself is empty.
    progressWatcher_ = KVKit::KVTimer::RunWhenCondition(
        [self] {
            if (self->localLoad_) self->progress_ = self->localLoad_->Progress();
            return self->done_;
        },
        [] {});
    localLoad_->OnCompleted([self](Engine::AssetBundleCreateRequest& load) {
        self->progress_ = 1.0f;
        if (!load.assetBundle())
            Engine::Debug::LogError("Failed loading dlc " + self->dlcName_ + self->dlcVariant_ + ": " + load.error());
        self->Complete(load.assetBundle());
    });
}

void DLCRequest::RemoteLoad() {
    const DLCMetadata& metadata = *dlcMetadata_;
    const auto hash = *Engine::Hash128::Parse(metadata.ContentId);
    Engine::BundleCache cache = dlcManager_->BundleCache();
    // A cached copy of another size than the record says is not the version asked for.
    if (cache.IsVersionCached(metadata.Url, hash)) {
        auto bytes = cache.Read(metadata.Url, hash);
        // An entry that is listed but cannot be read counts as a mismatch too. It is cleared
        // before the request is sent with the same cache, so that the old copy cannot answer it.
        if (!bytes || static_cast<std::int64_t>(bytes->size()) != metadata.DlcSize) {
            Engine::Debug::LogWarning("Dropping the cached copy of dlc " + metadata.DlcName +
                                      ": it is not of the size its record gives");
            cache.ClearVersion(metadata.Url, hash);
        }
    }
    download_ = Engine::BundleWebRequest::GetAssetBundle(metadata.Url, hash, *metadata.Checksum());
    download_->SetRequestHeader("Content-Type", "application/octet-stream");
    download_->timeout = DownloadTimeoutSeconds(metadata.RawSize);
    download_->SendWebRequest(KVKit::WebRequests::HttpClient(), cache);
    startTime_ = std::chrono::steady_clock::now();
    // No byte count equals -1, so the first tick cannot abort and only records a baseline.
    lastEvaluatedProgress_ = -1.0f;
    lastEvaluatedBytes_ = -1;

    auto self = shared_from_this();
    // The timers belong to this request, so their callbacks hold it weakly; a strong pointer would
    // let the request and its timers keep each other alive.
    std::weak_ptr<DLCRequest> weak = self;
    watchdog_ = KVKit::KVTimer::RunWithDelay(
        MAXIMUM_TIME_WITHOUT_PROGRESS_IN_SECONDS,
        [weak] {
            if (auto request = weak.lock()) request->WatchdogTick();
        },
        -1);
    progressWatcher_ = KVKit::KVTimer::RunWhenCondition(
        [weak] {
            auto request = weak.lock();
            if (!request) return true;
            if (request->download_ && !request->done_) request->progress_ = request->download_->downloadProgress();
            return request->done_;
        },
        [] {});
    // This capture is strong, so the request stays alive for OnDownloaded even if its caller drops
    // it.
    download_->OnCompleted([self](Engine::BundleWebRequest&) { self->OnDownloaded(); });
}

void DLCRequest::WatchdogTick() {
    if (done_ || !download_ || download_->IsDone()) return;
    const auto bytes = static_cast<std::int64_t>(download_->downloadedBytes());
    // Progress and bytes must both be unchanged since the last tick. A stall that begins just
    // after one tick is noticed as a change at the next and aborted at the one after, so it can
    // last almost two intervals.
    if (progress_ == lastEvaluatedProgress_ && bytes == lastEvaluatedBytes_) {
        Engine::Debug::LogWarning("Aborting the download of dlc " + dlcName_ + dlcVariant_ + ": no progress in " +
                                  std::to_string(static_cast<int>(MAXIMUM_TIME_WITHOUT_PROGRESS_IN_SECONDS)) +
                                  " seconds");
        download_->Abort();
        return;
    }
    lastEvaluatedProgress_ = progress_;
    lastEvaluatedBytes_ = bytes;
}

void DLCRequest::OnDownloaded() {
    // The timers stop first, so the watchdog cannot act on a finished download.
    StopWatching();
    const DLCMetadata& metadata = *dlcMetadata_;
    std::shared_ptr<Engine::AssetBundle> bundle = download_->assetBundle();
    std::string error = download_->error();
    // Only a body from the network is measured here; RemoteLoad has already compared a cached copy
    // with DlcSize.
    if (bundle && !download_->fromCache() &&
        static_cast<std::int64_t>(download_->downloadedBytes()) != metadata.DlcSize) {
        // Checked like the CRC: a body of another size is not the bundle the record names.
        error = "the download is " + std::to_string(download_->downloadedBytes()) + " bytes, the record gives " +
                std::to_string(metadata.DlcSize);
        // The entry is cleared so that a later request does not pick up the wrong body from the
        // cache. Resetting the bundle then sends the code below down the failure path.
        dlcManager_->BundleCache().ClearVersion(metadata.Url, *Engine::Hash128::Parse(metadata.ContentId));
        bundle->Unload(true);
        bundle.reset();
    }
    progress_ = download_->downloadProgress();
    if (bundle) {
        // Updated only on success. After a failure the event reports the progress seen at the last
        // watchdog tick, or -1 when no tick had run.
        lastEvaluatedProgress_ = progress_;
        dlcManager_->KeepDownloadedRecord(metadata, dlcName_ + dlcVariant_);
    } else {
        dlcAnalytics_->LogContentError(dlcName_, requestId_, error);
        Engine::Debug::LogError("[DLCRequest] " + dlcName_ + dlcVariant_ + ": " + error);
        Engine::Debug::LogError("Failed downloading dlc: " + metadata.DlcName);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startTime_;
    // Sent for success and failure alike; a failure has also sent a content error by this point.
    dlcAnalytics_->LogContentDownload(dlcName_, metadata.DlcSize, elapsed, std::to_string(download_->responseCode()),
                                      lastEvaluatedProgress_);
    Complete(std::move(bundle));
}

// The handles are reset, so the second call, made by Complete after OnDownloaded, does nothing.
void DLCRequest::StopWatching() {
    if (watchdog_) watchdog_->Stop();
    if (progressWatcher_) progressWatcher_->Stop();
    watchdog_.reset();
    progressWatcher_.reset();
}

void DLCRequest::Complete(std::shared_ptr<Engine::AssetBundle> bundle) {
    if (done_) return;
    // Set before the callback runs, so a call back into Complete returns at once.
    done_ = true;
    StopWatching();
    auto self = shared_from_this();
    // Moving the callback out means that whatever it captured is released when this function
    // returns, not when the request is destroyed.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(bundle);
    // The manager is told last, after the callback has received the bundle.
    dlcManager_->RequestEnded(self, bundle);
}

}  // namespace Quintara::Content
