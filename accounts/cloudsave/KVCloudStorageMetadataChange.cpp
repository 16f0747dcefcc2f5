/*
 * Converts upload metadata into the storage client's record and renders both metadata classes as
 * single-line text. The two ToString methods share MapText for their custom entries, so a map
 * reads the same in both.
 */
#include "accounts/cloudsave/KVCloudStorageMetadataChange.h"

namespace Quintara::Accounts {

// No map gives empty text and an empty map gives "{}", so the two can be told apart. Entries
// follow the map's key order: b=2 and a=1 give "{a: 1, b: 2}".
std::string MapText(const std::optional<std::map<std::string, std::string>>& map) {
    if (!map) return {};
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : *map) {
        if (!first) text += ", ";
        first = false;
        text += key + ": " + value;
    }
    return text + "}";
}

Platform::StorageMetadataChange KVCloudStorageMetadataChange::ToStorageMetadataChange() const {
    Platform::StorageMetadataChange change;
    change.contentType = ContentType;
    change.cacheControl = CacheControl;
    change.contentEncoding = ContentEncoding;
    change.contentLanguage = ContentLanguage;
    change.customMetadata = CustomMetadata;
    return change;
}

// An absent value prints like an empty one, with nothing after its equals sign.
std::string KVCloudStorageMetadataChange::ToString() const {
    return "[KVCloudStorageMetadataChange: contentType=" + ContentType.value_or("") +
           ", cacheControl=" + CacheControl.value_or("") + ", contentEncoding=" + ContentEncoding.value_or("") +
           ", contentLanguage=" + ContentLanguage.value_or("") + ", customMetadata=" + MapText(CustomMetadata) + "]";
}

// CustomMetadata leads the list because it is declared before the private members, and members are
// initialised in declaration order.
KVCloudStorageMetadata::KVCloudStorageMetadata(std::string name, std::string contentType, std::string downloadUrl,
                                               int64_t sizeBytes,
                                               std::optional<std::map<std::string, std::string>> customMetadata)
    : CustomMetadata(std::move(customMetadata)),
      name_(std::move(name)),
      contentType_(std::move(contentType)),
      downloadUrl_(std::move(downloadUrl)),
      sizeBytes_(sizeBytes) {}

std::string KVCloudStorageMetadata::ToString() const {
    return "[KVCloudStorageMetadata: name=" + name_ + ", contentType=" + contentType_ +
           ", downloadUrl=" + downloadUrl_ + ", sizeBytes=" + std::to_string(sizeBytes_) +
           ", customMetadata=" + MapText(CustomMetadata) + "]";
}

}  // namespace Quintara::Accounts
