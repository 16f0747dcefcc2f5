#include "engine/assets/BundleReader.h"

#include <zip.h>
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

namespace Engine {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string Extension(std::string_view path) {
    std::string_view file = path.substr(path.rfind('/') + 1);
    std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(file.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// The size from a PNG's signature and IHDR chunk; false when they are not well-formed.
bool PngSize(const std::string& bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33) return false;
    if (!std::equal(kSignature, kSignature + 8, bytes.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        return false;
    if (BigEndian32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) return false;
    std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Reads one entry to its end, so that libzip checks its stored CRC; never more than `limit` bytes.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::uint64_t declaredSize, std::uint64_t limit, std::string& out,
               std::string& error) {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        error = zip_strerror(archive);
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(declaredSize, 1u << 20)));
    char buffer[16384];
    for (;;) {
        zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            error = zip_file_strerror(file.get());
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::uint64_t>(n) > limit) {
            error = "the entry is larger than the bundle size limit";
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    if (out.size() != declaredSize) {
        error = "the entry's size does not match its header";
        return false;
    }
    return true;
}

bool MakeAsset(const std::string& path, std::string bytes, BundleContents& contents, std::string& error) {
    const std::string ext = Extension(path);
    const bool isManifest = path == "AssetBundleManifest" || path == "AssetBundleManifest.json";
    if (isManifest) {
        auto manifest = AssetBundleManifest::Parse(path, bytes, error);
        if (!manifest) return false;
        contents.assets.push_back(std::move(manifest));
    } else if (ext == "json") {
        nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        if (doc.is_discarded()) {
            error = "the JSON record is malformed";
            return false;
        }
        std::string recordType;
        if (doc.is_object()) {
            auto type = doc.find("$type");
            if (type != doc.end() && type->is_string()) recordType = type->get<std::string>();
        }
        contents.assets.push_back(std::make_shared<JsonAsset>(path, std::move(bytes), std::move(recordType)));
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
        uInt chunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

bool BundleReader::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    std::size_t start = 0;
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
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The buffer source does not copy and does not free: `bytes` outlives the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!source) {
        error = std::string("cannot read the archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!archive) {
        zip_source_free(source);
        error = std::string("not a valid bundle archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);

    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > kMaxEntries) {
        error = "the archive has too many entries";
        return false;
    }
    BundleContents read;
    std::set<std::string, std::less<>> seen;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            error = "entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive.get());
            return false;
        }
        std::string name = st.name;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            error = "entry '" + name + "' is encrypted";
            return false;
        }
        const bool isFolder = !name.empty() && name.back() == '/';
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
        if (st.size > kMaxTotalBytes - total) {
            error = "the bundle is larger than the size limit";
            return false;
        }
        std::string data;
        std::string entryError;
        if (!ReadEntry(archive.get(), static_cast<zip_uint64_t>(i), st.size, kMaxTotalBytes - total, data,
                       entryError)) {
            error = "entry '" + name + "' is damaged: " + entryError;
            return false;
        }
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
