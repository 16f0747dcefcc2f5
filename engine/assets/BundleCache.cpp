/*
 * Keeps downloaded bundles on disk, one folder per address and one file per content hash. Paths
 * are worked out anew from address and hash on each call, so the disk is the only state and no
 * index can fall out of step with it. Store writes a temporary file, renames it into place and
 * then removes the other versions. Stored bytes are not compared with their hash here.
 */
#include "engine/assets/BundleCache.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Sha256.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kExtension = ".bundle";
}

BundleCache BundleCache::Default() { return BundleCache(Application::PersistentDataPath() / "BundleCache"); }

// Cuts at the first "?" or "#", so "maps/a?sig=1" and "maps/a?sig=2" both give "maps/a". With
// neither present the cut is npos and the whole text is kept.
std::string BundleCache::CacheKey(std::string_view url) {
    std::size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

fs::path BundleCache::AddressFolder(std::string_view url) const {
    // A digest has a fixed length and only hex digits, so no character of the address can affect
    // the path. Changing this rule would orphan the folders already on disk.
    return folder_ / Sha256::Hex(Sha256::Hash(CacheKey(url))).substr(0, 32);
}

fs::path BundleCache::VersionFile(std::string_view url, const Hash128& hash) const {
    return AddressFolder(url) / (hash.ToString() + kExtension);
}

bool BundleCache::IsVersionCached(std::string_view url, const Hash128& hash) const {
    std::error_code ec;
    return hash.isValid() && fs::is_regular_file(VersionFile(url, hash), ec);
}

std::optional<std::string> BundleCache::Read(std::string_view url, const Hash128& hash) const {
    if (!IsVersionCached(url, hash)) return std::nullopt;
    std::ifstream in(VersionFile(url, hash), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

bool BundleCache::Store(std::string_view url, const Hash128& hash, std::string_view bytes) const {
    if (!hash.isValid()) return false;
    const fs::path dir = AddressFolder(url);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Written beside its final name and renamed, so a crash never leaves a partial version.
    std::random_device random;
    // The ".part" ending keeps an unfinished file out of GetCachedVersions, and the random number
    // makes it unlikely that two writers pick the same file.
    const fs::path temp = dir / ("." + std::to_string(random()) + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because buffered bytes may reach the disk only now, and a failure
        // then shows in the stream state. A folder that could not be created also ends up here, as
        // a failed open.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            Debug::LogError("[BundleCache] Cannot write to '" + dir.string() + "'");
            return false;
        }
    }
    const fs::path target = VersionFile(url, hash);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        Debug::LogError("[BundleCache] Cannot store a version in '" + dir.string() + "'");
        return false;
    }
    // Old versions go only after the rename has succeeded, so a failed store leaves them readable.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path() != target && entry.path().extension() == kExtension) fs::remove(entry.path(), ec);
    return true;
}

bool BundleCache::ClearVersion(std::string_view url, const Hash128& hash) const {
    std::error_code ec;
    return hash.isValid() && fs::remove(VersionFile(url, hash), ec);
}

std::vector<Hash128> BundleCache::GetCachedVersions(std::string_view url) const {
    std::vector<Hash128> versions;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(AddressFolder(url), ec)) {
        if (entry.path().extension() != kExtension) continue;
        // Files whose stem doesn't parse as a hash are skipped. A missing folder gives an empty
        // list.
        if (auto hash = Hash128::Parse(entry.path().stem().string())) versions.push_back(*hash);
    }
    return versions;
}

void BundleCache::ClearAll() const {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

}  // namespace Engine
