/*
 * Takes one bundle request from send to a single final result. SendWebRequest either has the
 * cached copy read on a worker thread or calls StartDownload, whose response reaches OnDownloaded
 * and is parsed on a worker too. A step polled through Detail::RunUntilDone picks up the worker's
 * outcome and changes the request, so the worker itself never touches its members. Results are
 * published through Finish, which runs the callbacks.
 */
#include "engine/assets/BundleWebRequest.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <future>
#include <stdexcept>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleReader.h"
#include "engine/assets/DeferredWork.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"

namespace Engine {

// Handed back by value from a worker, whose lambda captures copies or shared data, so the request
// may be destroyed while the work still runs.
struct BundleWebRequest::Parsed {
    BundleContents contents;
    std::string error;
    bool ok = false;
};

namespace {

// Reads bundle bytes on a worker thread (a large bundle must not stall frames).
template <class Outcome, class Work>
std::shared_ptr<std::future<Outcome>> OnWorker(Work work) {
    // std::launch::async rules out deferred execution, under which wait_for would never report
    // ready and polling would not end. The future is move-only, while a std::function needs a
    // copyable step, hence the shared pointer.
    return std::make_shared<std::future<Outcome>>(std::async(std::launch::async, std::move(work)));
}

template <class Outcome>
bool Ready(const std::shared_ptr<std::future<Outcome>>& f, bool mustFinish) {
    // A zero wait makes this a plain poll. With mustFinish it passes at once, and the caller's
    // get() then blocks until the worker is done.
    return mustFinish || f->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

std::shared_ptr<BundleWebRequest> BundleWebRequest::GetAssetBundle(std::string url, Hash128 hash, std::uint32_t crc) {
    auto request = std::make_shared<BundleWebRequest>(std::move(url), hash, crc);
    // Later callbacks take their weak pointers from self_; a request constructed directly leaves
    // it empty and SendWebRequest refuses it.
    request->self_ = request;
    return request;
}

BundleWebRequest::BundleWebRequest(std::string url, Hash128 hash, std::uint32_t crc)
    : url_(std::move(url)), hash_(hash), crc_(crc) {}

void BundleWebRequest::SetRequestHeader(std::string name, std::string value) {
    for (auto& header : headers) {
        // Names match regardless of case, so setting "accept" replaces "Accept" instead of adding
        // a second header. Comparing sizes first keeps std::equal from running past the shorter
        // name.
        if (header.first.size() == name.size() &&
            std::equal(name.begin(), name.end(), header.first.begin(), [](char a, char b) {
                return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
            })) {
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string BundleWebRequest::NameForBundle() const {
    if (!bundleName.empty()) return bundleName;
    std::string key = BundleCache::CacheKey(url_);
    while (!key.empty() && key.back() == '/') key.pop_back();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole key is the name;
    // "a/ui/" was trimmed to "a/ui" above and gives "ui".
    return key.substr(key.rfind('/') + 1);
}

void BundleWebRequest::SendWebRequest(HttpClient& client, BundleCache cache) {
    if (sent_) throw std::logic_error("BundleWebRequest: the request was sent before");
    if (self_.expired())
        throw std::logic_error("BundleWebRequest: create requests with BundleWebRequest::GetAssetBundle");
    // Set after both checks, so a refused call leaves the request unsent.
    sent_ = true;
    cache_ = std::move(cache);
    if (!hash_.isValid() || !cache_.IsVersionCached(url_, hash_)) {
        StartDownload(client);
        return;
    }
    // Served from the cache: read and check the copy on a worker, fall back to a download.
    auto future = OnWorker<Parsed>([cache = cache_, url = url_, hash = hash_, crc = crc_] {
        Parsed parsed;
        auto bytes = cache.Read(url, hash);
        if (!bytes)
            parsed.error = "the cached copy cannot be read";
        else
            parsed.ok = BundleReader::Read(*bytes, crc, parsed.contents, parsed.error);
        return parsed;
    });
    std::weak_ptr<BundleWebRequest> weak = self_;
    HttpClient* clientPtr = &client;
    Detail::RunUntilDone([weak, future, clientPtr](bool mustFinish) {
        if (!Ready(future, mustFinish)) return false;
        Parsed parsed = future->get();
        auto self = weak.lock();
        // The request may have been released or aborted while the worker ran; the outcome is then
        // dropped and true ends the polling.
        if (!self || self->IsDone()) return true;
        if (parsed.ok) {
            // Set before Finish, because the callbacks run inside it and may ask where the bundle
            // came from.
            self->fromCache_ = true;
            self->Finish(BundleWebResult::Success, {},
                         std::make_shared<AssetBundle>(self->NameForBundle(), std::move(parsed.contents)));
        } else {
            Debug::LogWarning("[BundleWebRequest] Dropping the cached copy of '" + BundleCache::CacheKey(self->url_) +
                              "': " + parsed.error);
            self->cache_.ClearVersion(self->url_, self->hash_);
            // The result is still InProgress here, so callers see only the outcome of the
            // download.
            self->StartDownload(*clientPtr);
        }
        return true;
    });
}

void BundleWebRequest::StartDownload(HttpClient& client) {
    http_ = std::make_shared<HttpRequest>(HttpMethod::Get, url_);
    // Headers and timeout are copied at this point, which after a rejected cached copy comes later
    // than SendWebRequest.
    http_->headers = headers;
    http_->totalTimeout = std::chrono::seconds(timeout > 0 ? timeout : 0);
    std::weak_ptr<BundleWebRequest> weak = self_;
    // The HTTP request is owned by http_, so a strong pointer in its callback would form a cycle
    // and keep both alive.
    http_->onCompleted = [weak](HttpRequest& http) {
        if (auto self = weak.lock()) self->OnDownloaded(http);
    };
    client.Send(http_);
}

void BundleWebRequest::OnDownloaded(HttpRequest& http) {
    if (IsDone()) return;
    const HttpResult& r = http.Result();
    responseCode_ = r.statusCode;
    // Tested first, so an abort wins even over a response that arrived complete.
    if (aborted_ || r.error == HttpErrorKind::Aborted) {
        Finish(BundleWebResult::ConnectionError, "Request aborted", nullptr);
        return;
    }
    if (r.HasTransportError()) {
        Finish(BundleWebResult::ConnectionError,
               r.error == HttpErrorKind::Timeout ? "Request timeout" : "Cannot connect: " + r.errorMessage, nullptr);
        return;
    }
    if (r.statusCode < 200 || r.statusCode > 299) {
        Finish(BundleWebResult::ProtocolError, "HTTP error " + std::to_string(r.statusCode), nullptr);
        return;
    }
    // The body is moved to the worker thread together with what the store needs.
    auto body = std::make_shared<std::string>(r.body);
    // The string is shared by the worker, which parses it, and the step, which stores it, so it
    // outlives the HTTP result.
    auto future = OnWorker<Parsed>([body, crc = crc_] {
        Parsed parsed;
        parsed.ok = BundleReader::Read(*body, crc, parsed.contents, parsed.error);
        return parsed;
    });
    std::weak_ptr<BundleWebRequest> weak = self_;
    Detail::RunUntilDone([weak, future, body](bool mustFinish) {
        if (!Ready(future, mustFinish)) return false;
        Parsed parsed = future->get();
        auto self = weak.lock();
        if (!self || self->IsDone()) return true;
        if (!parsed.ok) {
            self->Finish(BundleWebResult::DataProcessingError, "The downloaded bundle is invalid: " + parsed.error,
                         nullptr);
            return true;
        }
        // Reached only after the parse succeeded, and done before Finish so that callbacks run
        // after the store.
        if (self->hash_.isValid()) self->cache_.Store(self->url_, self->hash_, *body);
        self->Finish(BundleWebResult::Success, {},
                     std::make_shared<AssetBundle>(self->NameForBundle(), std::move(parsed.contents)));
        return true;
    });
}

void BundleWebRequest::Abort() {
    if (!sent_ || IsDone() || aborted_) return;
    aborted_ = true;
    if (http_ && !http_->IsDone()) {
        http_->Abort();  // completes through OnDownloaded at the client's next Update
        return;
    }
    // No transfer is running: a cached copy or a downloaded body is being parsed. Finishing now
    // makes the pending step find IsDone() and discard its outcome.
    Finish(BundleWebResult::ConnectionError, "Request aborted", nullptr);
}

float BundleWebRequest::downloadProgress() const {
    if (IsDone()) return 1.0f;
    if (!http_) return 0.0f;
    const HttpProgress& p = http_->Progress();
    if (p.downloadTotal == 0) return 0.0f;
    // 50 of 200 bytes gives 0.25; a count above the announced total is capped at 1.
    double f = static_cast<double>(p.bytesDownloaded) / static_cast<double>(p.downloadTotal);
    return static_cast<float>(f > 1.0 ? 1.0 : f);
}

std::uint64_t BundleWebRequest::downloadedBytes() const { return http_ ? http_->Progress().bytesDownloaded : 0; }

void BundleWebRequest::OnCompleted(std::function<void(BundleWebRequest&)> callback) {
    callbacks_.Add(*this, IsDone(), std::move(callback));
}

void BundleWebRequest::Finish(BundleWebResult result, std::string error, std::shared_ptr<AssetBundle> bundle) {
    // The first result stands, so callbacks are not invoked twice. The fields are all set before
    // the callbacks, which may read them.
    if (IsDone()) return;
    result_ = result;
    error_ = std::move(error);
    bundle_ = std::move(bundle);
    if (result != BundleWebResult::Success)
        Debug::LogError("[BundleWebRequest] '" + BundleCache::CacheKey(url_) + "' failed: " + error_);
    callbacks_.Invoke(*this, "[BundleWebRequest]");
}

}  // namespace Engine
