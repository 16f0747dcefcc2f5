/*
 * Uploads and downloads objects on worker threads, retrying failed transfers with growing pauses
 * until a time budget is spent. PutBytes and GetBytes copy what the call needs into a job, and the
 * job enters State::Run, which fetches an id token, makes the HTTP call and either retries,
 * reports an error or passes a 2xx answer to the caller's read function. State is shared between
 * the client and its jobs, so it outlives the client when a job is still finishing. One cancelled
 * flag, set by the destructor, reaches down into the running transfer. A registry keeps one client
 * per app name.
 */
#include "platform/HostedBackendStorage.h"

#include "platform/HostedBackendCall.h"
#include "platform/HostedBackendWorkers.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>
#include <variant>

namespace Platform {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Uploads and metadata answers are small; a download is limited by its caller.
constexpr std::size_t kMaxMetadataAnswerBytes = 1 << 20;

// Percent-escapes every byte outside the unreserved set, so "a b/c" becomes "a%20b%2Fc" (a space
// is 0x20, giving digits 2 and 0). The result fits a query value and also a header line, as quotes
// and line breaks are escaped too. The unsigned cast keeps bytes above 0x7F from giving isalnum a
// negative value or the digit table a negative index.
std::string Escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '~' || c == '.') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

using HttpAnswer = HostedBackendAnswer;

// One storage call; a POST of the bytes when given.
HttpAnswer Call(const HostedBackendEndpoint& endpoint, const std::string& url, const std::vector<std::string>& headers,
                const std::vector<uint8_t>* body, std::size_t answerLimit, const std::atomic<bool>& cancelled) {
    std::optional<std::string_view> bytes;
    if (body) bytes = std::string_view(reinterpret_cast<const char*>(body->data()), body->size());
    return CallHostedBackend(endpoint, url, headers, bytes, answerLimit, cancelled);
}

std::string ErrorOf(const std::string& body) {
    // With exceptions turned off, a body that is not JSON parses to a discarded value, fails
    // is_object and yields an empty text. A message found is cut to 200 bytes.
    const Json doc = Json::parse(body, nullptr, false);
    if (doc.is_object()) {
        const auto it = doc.find("error");
        if (it != doc.end() && it->is_string()) return it->get<std::string>().substr(0, 200);
    }
    return {};
}

int CodeOfStatus(long status) {
    switch (status) {
        case 404:
            return StorageErrorCode::ObjectNotFound;
        case 401:
            return StorageErrorCode::NotAuthenticated;
        case 403:
            return StorageErrorCode::NotAuthorized;
        // Redirects are not followed, so a 302 ends up here as well as other client errors such as
        // 400.
        default:
            return StorageErrorCode::Unknown;
    }
}

Json MetadataJson(const StorageMetadataChange& change) {
    Json doc = Json::object();
    // Presence decides, not content: a value set to an empty string is still sent.
    if (change.contentType) doc["contentType"] = *change.contentType;
    if (change.cacheControl) doc["cacheControl"] = *change.cacheControl;
    if (change.contentEncoding) doc["contentEncoding"] = *change.contentEncoding;
    if (change.contentLanguage) doc["contentLanguage"] = *change.contentLanguage;
    if (change.customMetadata) doc["customMetadata"] = *change.customMetadata;
    return doc;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<HostedBackendStorage>> instances;
};

// Built on first use, which C++ makes thread-safe, so it does not depend on the order of static
// initialisation.
Registry& Global() {
    static Registry registry;
    return registry;
}

}  // namespace

// Shared by the client and each of its jobs through shared_ptr, so a job stays valid even if the
// client goes away inside that job's callback. The flag is set once and not reset. The mutex
// guards the three retry times only.
struct HostedBackendStorage::State {
    std::shared_ptr<HostedBackendApp> app;
    std::atomic<bool> cancelled{false};
    mutable std::mutex mutex;
    std::chrono::milliseconds downloadRetry = kDefaultDownloadRetryTime;
    std::chrono::milliseconds uploadRetry = kDefaultUploadRetryTime;
    std::chrono::milliseconds operationRetry = kDefaultOperationRetryTime;

    HostedBackendWorkers workers;

    // The signed-in user's id token, or the reason there is none.
    std::variant<std::string, std::string> IdToken() {
        auto auth = HostedBackendAuth::GetAuth(app);
        if (!auth)
            return std::variant<std::string, std::string>(std::in_place_index<1>, "There is no hosted backend app.");
        // Turns the callback into a blocking wait on the worker thread. The promise is shared
        // because std::function needs a copyable callable, and a promise can only be moved.
        auto promise = std::make_shared<std::promise<BackendTaskResult<std::string>>>();
        auto future = promise->get_future();
        auth->GetIdToken(false,
                         [promise](BackendTaskResult<std::string> result) { promise->set_value(std::move(result)); });
        const auto result = future.get();
        if (result.state != BackendTaskState::Completed || result.value.empty())
            return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                          "The storage has no signed-in user: " + result.error);
        // Both alternatives are strings, so only the index tells them apart: 0 is a token, 1 is
        // the reason for its absence.
        return std::variant<std::string, std::string>(std::in_place_index<0>, result.value);
    }

    // A call retried on transport errors and 5xx answers until the retry time has passed.
    template <class T>
    StorageResult<T> Run(const std::string& path, const std::vector<uint8_t>* body, const std::string& metadata,
                         std::size_t answerLimit, std::chrono::milliseconds retryTime,
                         const std::function<StorageResult<T>(const HttpAnswer&)>& read) {
        // A new result starts as Faulted, so the error paths below set only a code and a text.
        StorageResult<T> result;
        const HostedBackendEndpoint endpoint = HostedBackendAuth::Endpoint();
        if (endpoint.baseUrl.empty() || !IsHttpsUrl(endpoint.baseUrl)) {
            result.errorCode = StorageErrorCode::Unknown;
            result.error = "No hosted backend storage is configured.";
            return result;
        }
        const HostedBackendOptions options = app ? app->Options() : HostedBackendOptions{};
        if (path.empty()) {
            result.errorCode = StorageErrorCode::Unknown;
            result.error = "The object path is empty.";
            return result;
        }
        const std::string url =
            endpoint.baseUrl + "/storage/v1/projects/" + Escape(options.projectId) + "/objects?name=" + Escape(path);
        // The budget covers calls and pauses together, but does not cut short a running call,
        // which has the endpoint's own time limit. With 1000 ms and calls that fail at once,
        // attempts happen at 0, 200 and 600 ms; the next pause of 800 would end at 1400, so Run
        // gives up. A budget of 200 ms or less allows a single attempt.
        const auto deadline = Clock::now() + retryTime;
        auto wait = std::chrono::milliseconds(200);
        for (;;) {
            // Asked for again on each attempt, so a long series of retries is not tied to the
            // token it began with.
            auto token = IdToken();
            if (token.index() == 1) {
                result.errorCode = StorageErrorCode::NotAuthenticated;
                result.error = std::get<1>(token);
                return result;
            }
            std::vector<std::string> headers{"Authorization: Bearer " + std::get<0>(token),
                                             "X-Api-Key: " + options.apiKey};
            if (body) {
                headers.push_back("Content-Type: application/octet-stream");
                headers.push_back("X-Object-Metadata: " + metadata);
            }
            const HttpAnswer answer = Call(endpoint, url, headers, body, answerLimit, cancelled);
            // The flag is tested besides the answer because a cancel may arrive just as a transfer
            // ends; even a successful answer is then dropped.
            if (answer.cancelled || cancelled) {
                result.state = BackendTaskState::Cancelled;
                result.errorCode = StorageErrorCode::Cancelled;
                result.error = "The storage call was cancelled.";
                return result;
            }
            // Must come before the transient test: an oversized answer has transportOk false and
            // would otherwise be downloaded again until the time ran out.
            if (answer.tooLarge) {
                result.errorCode = StorageErrorCode::DownloadSizeExceeded;
                result.error = answer.error;
                return result;
            }
            const bool transient = !answer.transportOk || answer.status >= 500;
            if (!transient) {
                if (answer.status >= 200 && answer.status <= 299) return read(answer);
                result.errorCode = CodeOfStatus(answer.status);
                const std::string told = ErrorOf(answer.body);
                result.error = "The storage refused the call: HTTP " + std::to_string(answer.status) +
                               (told.empty() ? "" : " (" + told + ")") + ".";
                return result;
            }
            // Gives up before a pause that would reach the deadline, rather than sleeping and then
            // failing.
            if (Clock::now() + wait >= deadline) {
                result.errorCode = StorageErrorCode::RetryLimitExceeded;
                result.error = "The storage could not be reached in time: " +
                               (answer.transportOk ? "HTTP " + std::to_string(answer.status) : answer.error) + ".";
                return result;
            }
            // Sleeps in short steps, so a cancel is heard.
            for (auto slept = std::chrono::milliseconds(0); slept < wait && !cancelled;
                 slept += std::chrono::milliseconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The pauses run 200, 400, 800, 1600, 3200 and then 5000 ms each.
            wait = std::min(wait * 2, std::chrono::milliseconds(5000));
        }
    }
};

std::shared_ptr<HostedBackendStorage> HostedBackendStorage::DefaultInstance() {
    return GetStorage(HostedBackendApp::DefaultInstance());
}

std::shared_ptr<HostedBackendStorage> HostedBackendStorage::GetStorage(const std::shared_ptr<HostedBackendApp>& app) {
    if (!app) return nullptr;
    // Lookup and creation share one lock, so two threads asking for the same app get the same
    // client.
    std::lock_guard lock(Global().mutex);
    auto& slot = Global().instances[app->Name()];
    // Apps are compared by identity: a new app object under a known name gets a new client, while
    // holders of the old one keep it.
    if (!slot || slot->app_ != app) slot = std::make_shared<HostedBackendStorage>(app);
    return slot;
}

void HostedBackendStorage::ResetForTesting() {
    std::map<std::string, std::shared_ptr<HostedBackendStorage>> instances;
    {
        // The map is emptied under the lock but its clients are released after it. Their
        // destructors wait for jobs, and a job's callback may call GetStorage, which needs this
        // mutex. A client still held elsewhere is forgotten here but not cancelled.
        std::lock_guard lock(Global().mutex);
        instances.swap(Global().instances);
    }
    instances.clear();
}

HostedBackendStorage::HostedBackendStorage(std::shared_ptr<HostedBackendApp> ownerApp)
    : app_(std::move(ownerApp)), state_(std::make_shared<State>()) {
    state_->app = app_;
}

HostedBackendStorage::~HostedBackendStorage() {
    // The flag must be set before the join; otherwise the join would wait for calls to finish or
    // use up their retry time.
    state_->cancelled = true;
    state_->workers.JoinAll();
}

void HostedBackendStorage::PutBytes(std::string path, std::vector<uint8_t> bytes, StorageMetadataChange metadata,
                                    PutCallback done) {
    // The header and the retry time are fixed on the caller's thread, before the job starts.
    const std::string header = Escape(MetadataJson(metadata).dump());
    const auto retry = MaxUploadRetryTime();
    state_->workers.Start(
        [state = state_, path = std::move(path), bytes = std::move(bytes), header, retry, done = std::move(done)] {
            // The job owns path and bytes, so the pointer and the references captured below stay
            // valid: Run finishes with them before it returns.
            auto result = state->Run<StorageMetadata>(
                path, &bytes, header, kMaxMetadataAnswerBytes, retry, [&](const HttpAnswer& answer) {
                    StorageResult<StorageMetadata> stored;
                    const Json doc = Json::parse(answer.body, nullptr, false);
                    if (!doc.is_object()) {
                        stored.errorCode = StorageErrorCode::Unknown;
                        stored.error = "The storage answered the upload with a malformed body.";
                        return stored;
                    }
                    stored.state = BackendTaskState::Completed;
                    // What the answer leaves out is filled from the upload itself: the name from
                    // the path, the size from the number of bytes sent.
                    stored.value.name = doc.value("name", path);
                    stored.value.contentType = doc.value("contentType", "");
                    stored.value.sizeBytes = doc.value("size", static_cast<std::int64_t>(bytes.size()));
                    // Custom entries whose value is not a string are skipped without failing the
                    // upload.
                    if (const auto it = doc.find("customMetadata"); it != doc.end() && it->is_object())
                        for (const auto& [key, value] : it->items())
                            if (value.is_string()) stored.value.customMetadata[key] = value.get<std::string>();
                    return stored;
                });
            if (done) done(std::move(result));
        });
}

void HostedBackendStorage::GetBytes(std::string path, std::int64_t maxSizeBytes, GetCallback done) {
    // A negative size becomes 0. Cast directly, -1 would turn into the largest size_t and lift the
    // limit that OnData enforces.
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(0, maxSizeBytes));
    const auto retry = MaxDownloadRetryTime();
    state_->workers.Start([state = state_, path = std::move(path), limit, retry, done = std::move(done)] {
        // No body makes this a GET, and the metadata argument is then unused.
        auto result = state->Run<std::vector<uint8_t>>(path, nullptr, {}, limit, retry, [](const HttpAnswer& answer) {
            StorageResult<std::vector<uint8_t>> got;
            got.state = BackendTaskState::Completed;
            got.value.assign(answer.body.begin(), answer.body.end());
            return got;
        });
        if (done) done(std::move(result));
    });
}

// Applies to downloads started later; one already started keeps the time it copied.
void HostedBackendStorage::SetMaxDownloadRetryTime(std::chrono::milliseconds limit) {
    std::lock_guard lock(state_->mutex);
    state_->downloadRetry = limit;
}
void HostedBackendStorage::SetMaxUploadRetryTime(std::chrono::milliseconds limit) {
    std::lock_guard lock(state_->mutex);
    state_->uploadRetry = limit;
}
void HostedBackendStorage::SetMaxOperationRetryTime(std::chrono::milliseconds limit) {
    std::lock_guard lock(state_->mutex);
    state_->operationRetry = limit;
}
std::chrono::milliseconds HostedBackendStorage::MaxDownloadRetryTime() const {
    std::lock_guard lock(state_->mutex);
    return state_->downloadRetry;
}
std::chrono::milliseconds HostedBackendStorage::MaxUploadRetryTime() const {
    std::lock_guard lock(state_->mutex);
    return state_->uploadRetry;
}
std::chrono::milliseconds HostedBackendStorage::MaxOperationRetryTime() const {
    std::lock_guard lock(state_->mutex);
    return state_->operationRetry;
}

}  // namespace Platform
