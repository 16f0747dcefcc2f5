#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HostedBackendApp.h"
#include "platform/HostedBackendAuth.h"

namespace Platform {

// The storage client's error codes.
struct StorageErrorCode {
    static constexpr int None = 0;
    static constexpr int Unknown = -13000;
    static constexpr int ObjectNotFound = -13010;
    static constexpr int NotAuthenticated = -13020;
    static constexpr int NotAuthorized = -13021;
    static constexpr int RetryLimitExceeded = -13030;
    static constexpr int DownloadSizeExceeded = -13032;
    static constexpr int Cancelled = -13040;
};

// The metadata written with an upload; an absent value is not written.
struct StorageMetadataChange {
    std::optional<std::string> contentType;
    std::optional<std::string> cacheControl;
    std::optional<std::string> contentEncoding;
    std::optional<std::string> contentLanguage;
    std::optional<std::map<std::string, std::string>> customMetadata;
};

// A stored object as the storage describes it.
struct StorageMetadata {
    std::string name;  // the object's path
    std::string contentType;
    std::int64_t sizeBytes = 0;
    std::map<std::string, std::string> customMetadata;
};

// How a storage call ended: Completed with its value, Cancelled (the client was torn down while
// the call ran) or Faulted with a readable error and one of StorageErrorCode.
template <class T>
struct StorageResult {
    BackendTaskState state = BackendTaskState::Faulted;
    T value{};
    int errorCode = StorageErrorCode::None;
    std::string error;  // never holds a token
};

// The file-storage operations the game's cloud storage uses, so that it can be given a fake.
// Callbacks run on a worker thread of the client; every member is thread-safe.
class IHostedBackendStorage {
public:
    using PutCallback = std::function<void(StorageResult<StorageMetadata>)>;
    using GetCallback = std::function<void(StorageResult<std::vector<uint8_t>>)>;

    virtual ~IHostedBackendStorage() = default;

    // Stores the bytes with the metadata at the path (relative to the storage root), as the
    // signed-in user of the app.
    virtual void PutBytes(std::string path, std::vector<uint8_t> bytes, StorageMetadataChange metadata,
                          PutCallback done) = 0;
    // The bytes at the path; Faulted with DownloadSizeExceeded when there are more than maxSizeBytes.
    virtual void GetBytes(std::string path, std::int64_t maxSizeBytes, GetCallback done) = 0;

    // How long a call goes on retrying a failed transfer (a transport error or a 5xx answer).
    virtual void SetMaxDownloadRetryTime(std::chrono::milliseconds limit) = 0;
    virtual void SetMaxUploadRetryTime(std::chrono::milliseconds limit) = 0;
    virtual void SetMaxOperationRetryTime(std::chrono::milliseconds limit) = 0;
    virtual std::chrono::milliseconds MaxDownloadRetryTime() const = 0;
    virtual std::chrono::milliseconds MaxUploadRetryTime() const = 0;
    virtual std::chrono::milliseconds MaxOperationRetryTime() const = 0;
};

// The hosted backend's file storage client: one instance per app, speaking HTTPS (libcurl) to the
// backend's storage routes as the app's signed-in user (its id token from HostedBackendAuth), each
// call on a worker thread of its own, under the endpoint of HostedBackendAuth::Configure. The
// backend lets a user reach only the objects under its own id ("<folder>/<user id>...").
//
// Routes: POST /storage/v1/projects/{projectId}/objects?name={path} with the bytes as body and the
// metadata change as the percent-escaped JSON header "X-Object-Metadata" ({"contentType",
// "cacheControl", "contentEncoding", "contentLanguage", "customMetadata"}, absent ones left out),
// answering the stored object's {"name", "contentType", "size", "customMetadata"}; GET on the same
// address answering the bytes. 404 is ObjectNotFound, 401 NotAuthenticated, 403 NotAuthorized.
class HostedBackendStorage : public IHostedBackendStorage {
public:
    static constexpr std::chrono::milliseconds kDefaultDownloadRetryTime{60000};
    static constexpr std::chrono::milliseconds kDefaultUploadRetryTime{60000};
    static constexpr std::chrono::milliseconds kDefaultOperationRetryTime{30000};

    // Of the default app.
    static std::shared_ptr<HostedBackendStorage> DefaultInstance();
    // Of the app named like `app` (one instance per app name); null for a null app.
    static std::shared_ptr<HostedBackendStorage> GetStorage(const std::shared_ptr<HostedBackendApp>& app);
    // Test control: cancels and joins the calls in flight and forgets every instance.
    static void ResetForTesting();

    void PutBytes(std::string path, std::vector<uint8_t> bytes, StorageMetadataChange metadata,
                  PutCallback done) override;
    void GetBytes(std::string path, std::int64_t maxSizeBytes, GetCallback done) override;
    void SetMaxDownloadRetryTime(std::chrono::milliseconds limit) override;
    void SetMaxUploadRetryTime(std::chrono::milliseconds limit) override;
    void SetMaxOperationRetryTime(std::chrono::milliseconds limit) override;
    std::chrono::milliseconds MaxDownloadRetryTime() const override;
    std::chrono::milliseconds MaxUploadRetryTime() const override;
    std::chrono::milliseconds MaxOperationRetryTime() const override;

    explicit HostedBackendStorage(std::shared_ptr<HostedBackendApp> ownerApp);  // use GetStorage
    ~HostedBackendStorage() override;                                           // cancels and joins the calls
    HostedBackendStorage(const HostedBackendStorage&) = delete;
    HostedBackendStorage& operator=(const HostedBackendStorage&) = delete;

    struct State;  // what the instance shares with its worker threads (opaque)

private:
    std::shared_ptr<HostedBackendApp> app_;
    std::shared_ptr<State> state_;
};

}  // namespace Platform
