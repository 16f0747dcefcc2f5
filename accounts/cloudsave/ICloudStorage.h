#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/cloudsave/KVCloudStorageMetadataChange.h"
#include "framework/async/Promise.h"

namespace Quintara::Accounts {

// The framework's cloud file storage: one file at a time at a relative path, for the signed-in
// game user only. Promises settle on the main thread; rejections are KVException with
// FILE_NOT_FOUND (no such file), OPERATION_CANCELLED (a cancelled transfer) or ERROR_OPERATION.
class ICloudStorage {
public:
    virtual ~ICloudStorage() = default;
    // Resolves once the storage holds exactly these bytes with this metadata. Throws
    // ArgumentNullException naming "filePath" or "uploadData" when one is empty.
    virtual KVKit::Promise<void> UploadFile(const std::string& filePath, const std::vector<uint8_t>& uploadData,
                                            const KVCloudStorageMetadataChange& customFileMetadata) = 0;
    // Throws ArgumentNullException naming "filePath" when it is empty.
    virtual KVKit::Promise<std::vector<uint8_t>> DownloadFile(const std::string& filePath,
                                                              int64_t maxAllowedFileSize) = 0;
};

}  // namespace Quintara::Accounts
