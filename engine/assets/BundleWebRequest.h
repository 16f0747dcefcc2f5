#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BundleCache.h"
#include "engine/assets/Hash128.h"
#include "engine/core/CompletionCallbacks.h"
#include "engine/net/HttpRequest.h"

namespace Engine {

class AssetBundle;
class HttpClient;

enum class BundleWebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// A bundle requested by address. With a valid content hash the versioned cache answers when it
// holds that version of the address (checked against the CRC32 like a download; a copy that fails
// the check is dropped and downloaded again), and a good download is stored there. Downloaded
// bytes are untrusted: they go through the same checks as a bundle file, and a bundle that fails
// them is neither stored nor handed out.
//
// Keep the request alive while it runs (the caller holds the shared pointer); the HttpClient and
// its per-frame Update must outlive it. Completion is delivered on the frame loop's thread.
class BundleWebRequest {
public:
    // An expected CRC32 of 0 skips the check; an invalid (all-zero) hash bypasses the cache.
    static std::shared_ptr<BundleWebRequest> GetAssetBundle(std::string url, Hash128 hash, std::uint32_t crc = 0);

    BundleWebRequest(std::string url, Hash128 hash, std::uint32_t crc);
    BundleWebRequest(const BundleWebRequest&) = delete;
    BundleWebRequest& operator=(const BundleWebRequest&) = delete;

    const std::string& url() const { return url_; }
    const Hash128& hash() const { return hash_; }
    std::uint32_t crc() const { return crc_; }

    // Read when the request is sent.
    HttpHeaders headers;
    int timeout = 0;  // seconds for the whole transfer; 0: none
    // The name the loaded bundle gets (its scenes resolve under it); empty: the address's last
    // path segment.
    std::string bundleName;
    void SetRequestHeader(std::string name, std::string value);

    // Starts the request. Throws std::logic_error when it was sent before.
    void SendWebRequest(HttpClient& client, BundleCache cache = BundleCache::Default());
    // Ends a running request with ConnectionError "Request aborted"; nothing once done.
    void Abort();

    bool IsDone() const { return result_ != BundleWebResult::InProgress && sent_; }
    BundleWebResult result() const { return result_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // The HTTP status of the download; 0 when served from the cache or nothing arrived.
    long responseCode() const { return responseCode_; }
    // 0 to 1 while downloading (0 while the size is unknown); 1 once done.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;
    bool fromCache() const { return fromCache_; }
    // The bundle; null until done and on any failure.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

    // Called once when the request is done (at once when it already is).
    void OnCompleted(std::function<void(BundleWebRequest&)> callback);

private:
    struct Parsed;
    void StartDownload(HttpClient& client);
    void OnDownloaded(HttpRequest& http);
    void Finish(BundleWebResult result, std::string error, std::shared_ptr<AssetBundle> bundle);
    std::string NameForBundle() const;

    std::string url_;
    Hash128 hash_;
    std::uint32_t crc_;
    BundleCache cache_{std::filesystem::path()};
    bool sent_ = false;
    bool aborted_ = false;
    bool fromCache_ = false;
    BundleWebResult result_ = BundleWebResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::shared_ptr<HttpRequest> http_;
    std::shared_ptr<AssetBundle> bundle_;
    CompletionCallbacks<BundleWebRequest> callbacks_;
    std::weak_ptr<BundleWebRequest> self_;
};

}  // namespace Engine
