/*
 * Turns JSON text into a content record and decides whether that record is complete enough to use.
 * Parse goes through the serializer and then IsInvalid, so callers meet a single kind of failure,
 * an empty optional. Checksum is a separate step: a record can parse and still hold an integrity
 * text that yields no CRC.
 */
#include "content/dlc/DLCMetadata.h"

#include <charconv>

#include "framework/util/TextFormat.h"
#include "persistence/json/IKVObjectSerializer.h"

namespace Quintara::Content {

DLCMetadata::DLCMetadata(std::string dlcName, std::string url, std::string contentType, std::string contentId,
                         std::int64_t dlcSize, std::int64_t rawSize, std::string integrity,
                         std::string integrityAlgorithm)
    : DlcName(std::move(dlcName)),
      Url(std::move(url)),
      ContentType(std::move(contentType)),
      ContentId(std::move(contentId)),
      DlcSize(dlcSize),
      RawSize(rawSize),
      Integrity(std::move(integrity)),
      IntegrityAlgorithm(std::move(integrityAlgorithm)) {}

// Tests presence only: an integrity text of "abc" passes here and is turned down by Checksum.
// Sizes of 0 or below count as missing, so a default-constructed record is invalid.
bool DLCMetadata::IsInvalid() const {
    const bool contentInformation = !ContentType.empty() && !ContentId.empty();
    const bool sizeAndName = DlcSize > 0 && RawSize > 0 && !DlcName.empty() && !Url.empty();
    const bool integrityInformation = !Integrity.empty() && !IntegrityAlgorithm.empty();
    return !(contentInformation && sizeAndName && integrityInformation);
}

std::string DLCMetadata::ToString() const {
    return KVKit::TextFormat::Format(
        "[{0}: dlc_name={1}, url={2}, content_type={3}, content_id={4}, dlc_size={5}, raw_size={6}, integrity={7}, "
        "integrity_algorithm={8}]",
        "DLCMetadata", DlcName, Url, ContentType, ContentId, DlcSize, RawSize, Integrity, IntegrityAlgorithm);
}

std::optional<DLCMetadata> DLCMetadata::Parse(const Persistence::IKVObjectSerializer& serializer,
                                              std::string_view json) {
    try {
        auto record = serializer.DeserializeFromJson<DLCMetadata>(json);
        if (record.IsInvalid()) return std::nullopt;
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> DLCMetadata::Checksum() const {
    // Ten digits is the length of 4294967295, the largest 32-bit value.
    if (Integrity.empty() || Integrity.size() > 10) return std::nullopt;
    std::uint32_t value = 0;
    const char* end = Integrity.data() + Integrity.size();
    auto [last, error] = std::from_chars(Integrity.data(), end, value);
    // from_chars stops at the first non-digit without an error, so "123abc" gives 123 and is
    // caught by the end check; "4294967296" is caught as out of range.
    if (error != std::errc() || last != end || value == 0) return std::nullopt;
    return value;
}

}  // namespace Quintara::Content
