#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Hash128.h"

namespace Engine {

// The on-disk cache of downloaded bundles, keyed by address and 128-bit content hash. The address
// is taken without its query and fragment, so a signed address that changes with each request
// still finds its copy. Storing a version of an address replaces every other version of it: a
// bundle whose content hash changed is no longer served and no longer takes space.
// Files are named from a digest of the address and the hash's hex digits, never from the address
// itself. A small value type: copies share the folder.
class BundleCache {
public:
    explicit BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // Application::PersistentDataPath() / "BundleCache".
    static BundleCache Default();

    const std::filesystem::path& folder() const { return folder_; }

    bool IsVersionCached(std::string_view url, const Hash128& hash) const;
    // The stored bytes, or nothing.
    std::optional<std::string> Read(std::string_view url, const Hash128& hash) const;
    // False (logged) when the bytes cannot be written; the cache is then unchanged.
    bool Store(std::string_view url, const Hash128& hash, std::string_view bytes) const;
    // Returns whether a copy was there.
    bool ClearVersion(std::string_view url, const Hash128& hash) const;
    std::vector<Hash128> GetCachedVersions(std::string_view url) const;
    void ClearAll() const;

    // The address as it keys the cache: without "?query" and "#fragment".
    static std::string CacheKey(std::string_view url);

private:
    std::filesystem::path AddressFolder(std::string_view url) const;
    std::filesystem::path VersionFile(std::string_view url, const Hash128& hash) const;
    std::filesystem::path folder_;
};

}  // namespace Engine
