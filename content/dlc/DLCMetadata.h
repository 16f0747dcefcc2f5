#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "persistence/json/KVJson.h"

namespace Quintara::Persistence {
class IKVObjectSerializer;
}

namespace Quintara::Content {

// The record of one downloadable bundle, as the content backend serves it and as the device keeps
// it beside the bundle cache. Sizes are in bytes.
class DLCMetadata {
public:
    DLCMetadata() = default;
    DLCMetadata(std::string dlcName, std::string url, std::string contentType, std::string contentId,
                std::int64_t dlcSize, std::int64_t rawSize, std::string integrity, std::string integrityAlgorithm);

    std::string DlcName;             // names the cache file
    std::string Url;                 // absolute address of a download; relative path of packaged content
    std::string ContentType;         // must be present, not otherwise read
    std::string ContentId;           // the version: a 128-bit content hash in 32 hexadecimal digits
    std::int64_t DlcSize = 0;        // the bundle file's size
    std::int64_t RawSize = 0;        // sets the download time limit
    std::string Integrity;           // decimal CRC32 of the bundle file
    std::string IntegrityAlgorithm;  // must be present, not otherwise read

    static auto JsonMembers() {
        using Persistence::JsonField;
        return std::make_tuple(
            JsonField("dlc_name", &DLCMetadata::DlcName), JsonField("url", &DLCMetadata::Url),
            JsonField("content_type", &DLCMetadata::ContentType), JsonField("content_id", &DLCMetadata::ContentId),
            JsonField("dlc_size", &DLCMetadata::DlcSize), JsonField("raw_size", &DLCMetadata::RawSize),
            JsonField("integrity", &DLCMetadata::Integrity),
            JsonField("integrity_algorithm", &DLCMetadata::IntegrityAlgorithm));
    }

    // Missing content information, size or name, or integrity information.
    bool IsInvalid() const;
    // "[DLCMetadata: dlc_name=…, url=…, …]" for logs.
    std::string ToString() const;

    // The record in `json`, or nothing when the text is not a record of this shape or the record is
    // invalid.
    static std::optional<DLCMetadata> Parse(const Persistence::IKVObjectSerializer& serializer, std::string_view json);

    // Integrity as a CRC32; nothing when it is not a decimal number of 1 to 4294967295 (0 would
    // switch the engine's check off).
    std::optional<std::uint32_t> Checksum() const;

    friend bool operator==(const DLCMetadata&, const DLCMetadata&) = default;
};

}  // namespace Quintara::Content
