#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/HostedBackendStorage.h"

namespace Quintara::Accounts {

// The metadata written with an upload; each value may be absent, and an absent one is not written.
class KVCloudStorageMetadataChange {
public:
    std::optional<std::string> ContentType;
    std::optional<std::string> CacheControl;
    std::optional<std::string> ContentEncoding;
    std::optional<std::string> ContentLanguage;
    std::optional<std::map<std::string, std::string>> CustomMetadata;

    // The storage client's record with the same five values.
    Platform::StorageMetadataChange ToStorageMetadataChange() const;
    // "[KVCloudStorageMetadataChange: contentType=..., cacheControl=..., contentEncoding=...,
    // contentLanguage=..., customMetadata={...}]"
    std::string ToString() const;
};

// The description of one stored file.
class KVCloudStorageMetadata {
public:
    KVCloudStorageMetadata(std::string name, std::string contentType, std::string downloadUrl, int64_t sizeBytes,
                           std::optional<std::map<std::string, std::string>> customMetadata);

    const std::string& Name() const { return name_; }
    const std::string& ContentType() const { return contentType_; }
    const std::string& DownloadUrl() const { return downloadUrl_; }
    int64_t SizeBytes() const { return sizeBytes_; }
    std::optional<std::map<std::string, std::string>> CustomMetadata;

    // "[KVCloudStorageMetadata: name=..., contentType=..., downloadUrl=..., sizeBytes=N, customMetadata={...}]"
    std::string ToString() const;

private:
    std::string name_;
    std::string contentType_;
    std::string downloadUrl_;
    int64_t sizeBytes_ = 0;
};

// The text form of a map: "{key: value, ...}"; empty for none.
std::string MapText(const std::optional<std::map<std::string, std::string>>& map);

}  // namespace Quintara::Accounts
