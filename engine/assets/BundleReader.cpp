/*
 * Turns the raw bytes of a zip bundle into typed asset objects, or into one error message. Control
 * runs from BundleReader::Read, which checks the CRC, opens the archive and walks its entries in
 * order, to MakeAsset, which picks the asset type from the entry's path and validates the content
 * of manifests, JSON records and pictures. Results gather in a local BundleContents that reaches
 * the caller only after the last entry has passed, so one bad entry fails the whole bundle.
 */
#include "engine/assets/BundleReader.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/JsonDepth.h"

namespace Engine {

namespace {

// The lower-cased text after the last dot of the file name: "art/Icon.PNG" gives "png". Without a
// slash, rfind gives npos and npos + 1 wraps to 0, so the whole path counts as the file name. A
// name with no dot, or with its only dot in front such as ".json", has no extension.
std::string Extension(std::string_view path) {
    std::string_view file = path.substr(path.rfind('/') + 1);
    std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(file.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The caller must make sure that four bytes exist from `at` on. Each char goes through uint8_t
// first, since a negative char would spread its sign bits over the higher bytes.
std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Checks a JSON record and finds its top-level "$type" string as it is read, without building the
// record: its readers build it when they read it. A "$type" given twice counts as its last.
class RecordCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string type;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool string(string_t& value) override {
        if (typeValue_) type = value;
        typeValue_ = false;
        return true;
    }
    bool start_object(std::size_t) override {
        // Runs before the depth grows, so an object given as the "$type" value clears the type,
        // and the keys inside it are judged at depth 2.
        Value();
        ++depth_;
        return true;
    }
    bool key(string_t& name) override {
        // In {"$type":"A","x":{"$type":"B"}} the second key is at depth 2, so the type stays "A".
        // An object inside a root array also starts at depth 2 and gives no type.
        typeValue_ = depth_ == 1 && name == "$type";
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        Value();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value that is no string: a "$type" of it is none.
    bool Value() {
        if (typeValue_) type.clear();
        typeValue_ = false;
        return true;
    }
    int depth_ = 0;
    bool typeValue_ = false;
};

// The size from a PNG's signature and IHDR chunk; false when they are not well-formed.
bool PngSize(const std::string& bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature takes 8 bytes and the IHDR chunk 4 of length, 4 of type, 13 of data and 4 of
    // checksum, 33 in all. This covers the fixed offsets read below.
    if (bytes.size() < 33) return false;
    if (!std::equal(kSignature, kSignature + 8, bytes.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        return false;
    if (BigEndian32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) return false;
    std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    // The upper bound keeps the casts to int from changing the value.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool MakeAsset(const std::string& path, std::string bytes, BundleContents& contents, std::string& error) {
    const std::string ext = Extension(path);
    // Compared with the whole path and tested before the extension, because
    // "AssetBundleManifest.json" would otherwise become a JsonAsset. The same file name in a
    // subfolder is an ordinary entry.
    const bool isManifest = path == "AssetBundleManifest" || path == "AssetBundleManifest.json";
    if (isManifest) {
        auto manifest = AssetBundleManifest::Parse(path, bytes, error);
        if (!manifest) return false;
        contents.assets.push_back(std::move(manifest));
    } else if (ext == "json") {
        // The bundle's readers copy and walk their records: a record nested too deep is refused here.
        if (const auto tooDeep = RefusedJsonNesting(bytes)) {
            error = "the JSON record is " + *tooDeep;
            return false;
        }
        RecordCheck check;
        if (!nlohmann::json::sax_parse(bytes, &check)) {
            error = "the JSON record is malformed";
            return false;
        }
        contents.assets.push_back(std::make_shared<JsonAsset>(path, std::move(bytes), std::move(check.type)));
    } else if (ext == "png") {
        int w = 0, h = 0;
        if (!PngSize(bytes, w, h)) {
            error = "the PNG header is malformed";
            return false;
        }
        contents.assets.push_back(std::make_shared<SpriteAsset>(path, std::move(bytes), w, h));
    } else if (ext == "wav" || ext == "ogg") {
        contents.assets.push_back(std::make_shared<AudioClipAsset>(
            path, std::move(bytes), ext == "wav" ? AudioClipFormat::Wav : AudioClipFormat::Ogg));
    } else if (ext == "scene") {
        contents.scenePaths.push_back(path);
    } else {
        contents.assets.push_back(std::make_shared<TextAsset>(path, std::move(bytes)));
    }
    return true;
}

}  // namespace

std::uint32_t BundleReader::Crc32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {  // zlib takes the length as a 32-bit uInt
        // Feeding the running value back in gives the same result as one call over everything: 2.5
        // GiB takes three rounds. Empty input skips the loop and gives 0.
        uInt chunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

bool BundleReader::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and names
    // holding them would be refused as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be noticed: for "a/" start reaches 2, the size, and the empty
    // last segment is refused. For "a" start becomes 2, past the size of 1, and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

bool BundleReader::IsValidBundleName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

bool BundleReader::Read(std::string_view bytes, std::uint32_t expectedCrc, BundleContents& contents,
                        std::string& error) {
    contents = {};
    if (expectedCrc != 0) {
        std::uint32_t actual = Crc32(bytes);
        if (actual != expectedCrc) {
            error =
                "CRC32 mismatch: expected " + std::to_string(expectedCrc) + ", the file has " + std::to_string(actual);
            return false;
        }
    }

    if (bytes.empty()) {
        error = "not a valid bundle archive: the file is empty";
        return false;
    }
    ZipArchive archive;
    std::string zipError;
    if (!archive.Open(bytes, zipError)) {
        error = "not a valid bundle archive: " + zipError;
        return false;
    }
    if (archive.Entries().size() > kMaxEntries) {
        error = "the archive has too many entries";
        return false;
    }
    BundleContents read;
    std::set<std::string, std::less<>> seen;
    std::uint64_t total = 0;
    for (const ZipArchive::Entry& entry : archive.Entries()) {
        const std::string& name = entry.name;
        if (entry.encrypted) {
            error = "entry '" + name + "' is encrypted";
            return false;
        }
        const bool isFolder = !name.empty() && name.back() == '/';
        // IsSafeEntryName would find an empty segment after a folder's closing slash, so "levels/"
        // is checked as "levels". A lone "/" becomes empty and is refused.
        std::string checked = isFolder ? name.substr(0, name.size() - 1) : name;
        if (!IsSafeEntryName(checked)) {
            error = "entry name '" + name + "' is not a safe relative path";
            return false;
        }
        if (isFolder) continue;
        if (!seen.insert(name).second) {
            error = "entry '" + name + "' appears twice";
            return false;
        }
        // The total never exceeds the limit, so the subtraction cannot wrap, while adding a huge
        // declared size to the total could. With 100 bytes left, an entry declaring 101 is refused
        // before it is unpacked.
        if (entry.size > kMaxTotalBytes - total) {
            error = "the bundle is larger than the size limit";
            return false;
        }
        std::string data;
        std::string entryError;
        if (!archive.Read(entry, kMaxTotalBytes - total, data, entryError)) {
            error = "entry '" + name + "' is damaged: " + entryError;
            return false;
        }
        // Counted before the move below, after which the size of data can no longer be relied on.
        total += data.size();
        if (!MakeAsset(name, std::move(data), read, entryError)) {
            error = "entry '" + name + "': " + entryError;
            return false;
        }
    }
    contents = std::move(read);
    return true;
}

}  // namespace Engine
