/*
 * Sends files to and fetches them from the backend's storage, turning its callbacks into promises.
 * Both operations check their arguments first, then the user and the client, and only then start a
 * transfer. The backend's callback does no work itself but passes its result to the main thread,
 * where the promise is settled. Failed downloads get their status from StatusOf.
 */
#include "accounts/cloudsave/FirebaseCloudStorage.h"

#include "accounts/auth/MainThreadHop.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/KVException.h"
#include "framework/log/LogManagement.h"

namespace Quintara::Accounts {

namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;

KVStatusCode StatusOf(const Platform::StorageResult<std::vector<uint8_t>>& result) {
    // Cancellation is tested first and either sign of it is enough, so a cancelled task that also
    // carries ObjectNotFound still counts as cancelled and not as a missing file.
    if (result.state == Platform::BackendTaskState::Cancelled ||
        result.errorCode == Platform::StorageErrorCode::Cancelled)
        return KVStatusCode::OPERATION_CANCELLED;
    if (result.errorCode == Platform::StorageErrorCode::ObjectNotFound) return KVStatusCode::FILE_NOT_FOUND;
    return KVStatusCode::ERROR_OPERATION;
}

// A template, so that promises with and without a value share it. The promise is taken by value
// because its copies settle together: rejecting this one rejects the one the caller holds.
template <class P>
void Fail(P promise, const std::string& text) {
    KVKit::LogManagement::LogError(FirebaseCloudStorage::Source, text);
    promise.Reject(KVException(text, KVStatusCode::ERROR_OPERATION));
}

}  // namespace

FirebaseCloudStorage::FirebaseCloudStorage(std::shared_ptr<IAuthProvider> auth,
                                           std::shared_ptr<KVKit::ICloudStorageCustomParams> customParams,
                                           std::shared_ptr<Platform::IHostedBackendStorage> storage)
    : authProvider(std::move(auth)),
      cloudSaveBaseReference(storage ? std::move(storage) : Platform::HostedBackendStorage::DefaultInstance()) {
    // The limits are set on the client, not per call, so they hold for the later transfers made
    // through it.
    if (customParams && cloudSaveBaseReference) {
        cloudSaveBaseReference->SetMaxDownloadRetryTime(customParams->MaxDownloadRetryTime());
        cloudSaveBaseReference->SetMaxUploadRetryTime(customParams->MaxUploadRetryTime());
        cloudSaveBaseReference->SetMaxOperationRetryTime(customParams->MaxOperationRetryTime());
    }
}

// Asked anew for each operation, so a login or logout counts from the next call. A null provider
// means no user.
bool FirebaseCloudStorage::HasUser() const { return authProvider && !authProvider->GetGameUserId().empty(); }

KVKit::Promise<void> FirebaseCloudStorage::UploadFile(const std::string& filePath,
                                                      const std::vector<uint8_t>& uploadData,
                                                      const KVCloudStorageMetadataChange& customFileMetadata) {
    // Empty arguments throw before a promise exists, while a missing user or client rejects the
    // promise, so callers must be ready for both.
    if (filePath.empty()) throw KVKit::ArgumentNullException("filePath");
    if (uploadData.empty()) throw KVKit::ArgumentNullException("uploadData");
    KVKit::Promise<void> promise;
    if (!HasUser() || !cloudSaveBaseReference) {
        Fail(promise, NO_USER);
        return promise;
    }
    // The lambda holds its own reference to the client and does not capture this, so the upload
    // can still start if this object is gone by then.
    auto storage = cloudSaveBaseReference;
    // The transfer starts on the next pass of the main loop, after the caller has its promise.
    RunOnMainThread([promise, storage, filePath, uploadData, customFileMetadata] {
        storage->PutBytes(filePath, uploadData, customFileMetadata.ToStorageMetadataChange(),
                          [promise, filePath](Platform::StorageResult<Platform::StorageMetadata> result) {
                              RunOnMainThread([promise, filePath, result = std::move(result)]() mutable {
                                  if (result.state == Platform::BackendTaskState::Completed)
                                      promise.Resolve();
                                  else
                                      Fail(promise, "Failed to update the file " + filePath +
                                                        " through bytes. Error: " + result.error);
                              });
                          });
    });
    return promise;
}

KVKit::Promise<std::vector<uint8_t>> FirebaseCloudStorage::DownloadFile(const std::string& filePath,
                                                                        int64_t maxAllowedFileSize) {
    if (filePath.empty()) throw KVKit::ArgumentNullException("filePath");
    KVKit::Promise<std::vector<uint8_t>> promise;
    if (!HasUser() || !cloudSaveBaseReference) {
        Fail(promise, NO_USER);
        return promise;
    }
    // Unlike an upload, the transfer is started within this call. The callback captures copies of
    // the promise and path and not this, so a late result does not depend on this object's
    // lifetime.
    cloudSaveBaseReference->GetBytes(
        filePath, maxAllowedFileSize, [promise, filePath](Platform::StorageResult<std::vector<uint8_t>> result) {
            RunOnMainThread([promise, filePath, result = std::move(result)]() mutable {
                if (result.state == Platform::BackendTaskState::Completed) {
                    KVKit::LogManagement::Log(Source, "Download of the file " + filePath + " was successful.");
                    promise.Resolve(result.value);
                    return;
                }
                KVKit::LogManagement::LogError(Source, result.error);
                // The backend's own error text is passed on unchanged; the status is what lets a
                // caller tell a file that does not exist from a failed transfer.
                promise.Reject(KVException(result.error, StatusOf(result)));
            });
        });
    return promise;
}

}  // namespace Quintara::Accounts
