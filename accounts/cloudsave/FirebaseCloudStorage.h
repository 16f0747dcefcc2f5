#pragma once
#include <memory>

#include "accounts/IAuthProvider.h"
#include "accounts/cloudsave/ICloudStorage.h"
#include "framework/app/ICloudStorageCustomParams.h"
#include "platform/HostedBackendStorage.h"

namespace Quintara::Accounts {

// The cloud storage over the hosted backend's file storage. Every operation first asks the
// authentication module for the game user id and is refused without one; the path is used
// unchanged under the storage root. Both outcomes of every operation reach the caller on the main
// thread. No state between operations; they may overlap.
class FirebaseCloudStorage : public ICloudStorage {
public:
    static constexpr const char* NO_USER = "There is no user logged in.";
    static constexpr const char* Source = "FirebaseCloudStorage";

    // storage null: the default app's client. Custom params, when given, set its retry limits.
    FirebaseCloudStorage(std::shared_ptr<IAuthProvider> authProvider,
                         std::shared_ptr<KVKit::ICloudStorageCustomParams> cloudStorageCustomParams,
                         std::shared_ptr<Platform::IHostedBackendStorage> storage = nullptr);

    KVKit::Promise<void> UploadFile(const std::string& filePath, const std::vector<uint8_t>& uploadData,
                                    const KVCloudStorageMetadataChange& customFileMetadata) override;
    KVKit::Promise<std::vector<uint8_t>> DownloadFile(const std::string& filePath, int64_t maxAllowedFileSize) override;

private:
    bool HasUser() const;

    std::shared_ptr<IAuthProvider> authProvider;
    std::shared_ptr<Platform::IHostedBackendStorage> cloudSaveBaseReference;
};

class CloudStorageFactory {
public:
    static std::shared_ptr<ICloudStorage> Create(
        std::shared_ptr<IAuthProvider> authProvider,
        std::shared_ptr<KVKit::ICloudStorageCustomParams> cloudStorageCustomParams,
        std::shared_ptr<Platform::IHostedBackendStorage> storage = nullptr) {
        return std::make_shared<FirebaseCloudStorage>(std::move(authProvider), std::move(cloudStorageCustomParams),
                                                      std::move(storage));
    }
};

}  // namespace Quintara::Accounts
