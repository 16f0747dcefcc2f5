#pragma once
#include <chrono>

namespace KVKit {

// Retry limits for the cloud file storage; without it the storage service keeps its defaults.
class ICloudStorageCustomParams {
public:
    virtual ~ICloudStorageCustomParams() = default;
    virtual std::chrono::milliseconds MaxDownloadRetryTime() const = 0;
    virtual std::chrono::milliseconds MaxUploadRetryTime() const = 0;
    virtual std::chrono::milliseconds MaxOperationRetryTime() const = 0;
};

}  // namespace KVKit
