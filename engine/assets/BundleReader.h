#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace Engine {

// What a bundle file holds once read: its assets in entry order and the paths of its scene entries.
struct BundleContents {
    std::vector<std::shared_ptr<Asset>> assets;
    std::vector<std::string> scenePaths;  // entries ending in ".scene"; the scene name is the file stem
};

// Reads a bundle file: a zip archive of named entries. The bytes are untrusted (they may come from a
// download), so every fault fails the read with a message instead of crashing: a CRC32 of the whole
// file that differs from the expected one (0 skips the check), a damaged or truncated archive, an
// entry whose stored checksum does not match, an entry name that is absolute, holds "..", a
// backslash or an empty segment, a duplicate name, an encrypted entry, a malformed JSON record or
// manifest, a PNG with a broken header, or sizes beyond the limits below.
//
// Entries by extension: ".json" JsonAsset (the root entry "AssetBundleManifest.json" or
// "AssetBundleManifest" is the AssetBundleManifest), ".png" SpriteAsset, ".wav"/".ogg"
// AudioClipAsset, ".scene" a scene reference, anything else TextAsset. Folders are skipped.
class BundleReader {
public:
    static constexpr std::uint64_t kMaxEntries = 65536;
    static constexpr std::uint64_t kMaxTotalBytes = 256ull << 20;  // uncompressed, over all entries

    // True when the read succeeded; otherwise `error` says why and `contents` is left empty.
    static bool Read(std::string_view bytes, std::uint32_t expectedCrc, BundleContents& contents, std::string& error);

    // The CRC32 of a byte string, as checked against the expected value.
    static std::uint32_t Crc32(std::string_view bytes);

    // Whether a name is acceptable as an entry path: relative, '/'-separated, no "." or ".."
    // segment, no empty segment, no backslash, colon or control character.
    static bool IsSafeEntryName(std::string_view name);
    // Whether a bundle name can name a file in a bundle folder: not empty, no '/', '\\', NUL or
    // control character, not "." or "..".
    static bool IsValidBundleName(std::string_view name);
};

}  // namespace Engine
