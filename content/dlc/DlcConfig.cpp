/*
 * Reads the list of downloadable bundles and maps plain bundle names to versioned ones. Parse
 * fills only the list; Init must run before a lookup finds those names, because it derives the map
 * and the ordered versioned names. AddNewBundle extends all three together. A change made through
 * the mutable list accessor reaches the derived tables only at the next Init.
 */
#include "content/dlc/DlcConfig.h"

#include <nlohmann/json.hpp>

#include "content/config/ConfigJson.h"
#include "content/config/ContentNames.h"
#include "content/config/ContentParseError.h"
#include "content/dlc/DlcConfigError.h"

namespace Quintara::Content {

std::shared_ptr<DlcConfig> DlcConfig::Parse(std::string_view json) {
    const auto object = ConfigJson::ParseObject(json, "DlcConfig");
    auto config = std::make_shared<DlcConfig>();
    auto names = object.find("dlcNames");
    if (names == object.end() || !names->is_array()) throw ContentParseError("\"dlcNames\" must be a list");
    for (const auto& entry : *names) {
        if (!entry.is_object()) throw ContentParseError("\"dlcNames\" must hold objects");
        DlcVersionPair pair;
        pair.AssetBundleName = ConfigJson::RequiredString(entry, "AssetBundleName");
        if (!IsSafeBundleName(pair.AssetBundleName))
            throw ContentParseError("DlcConfig lists the unusable name '" + pair.AssetBundleName + "'");
        // The fallback 0 is not a valid version: such an entry parses here, and Init then throws
        // through FullName.
        pair.Version = ConfigJson::OptionalInt(entry, "Version", 0);
        config->dlcNames_.push_back(std::move(pair));
    }
    return config;
}

void DlcConfig::Init() {
    // Both tables are built in locals and moved in at the end, so a throw leaves the former tables
    // untouched.
    std::map<std::string, std::string> table;
    std::vector<std::string> versioned;
    for (const auto& pair : dlcNames_) {
        std::string fullName = pair.FullName();
        // emplace does not overwrite, so a name listed with versions 1 and 2 is a duplicate too.
        if (!table.emplace(pair.AssetBundleName, fullName).second)
            throw DlcConfigError("DlcConfig lists the bundle '" + pair.AssetBundleName + "' twice");
        versioned.push_back(std::move(fullName));
    }
    dlcNamesAndFullnames_ = std::move(table);
    dlcNamesWithVersion_ = std::move(versioned);
}

// The reference points into the map, so it must not be kept across an Init, which replaces the
// map.
const std::string& DlcConfig::GetAssetBundleWithVersion(const std::string& bundleName) const {
    auto it = dlcNamesAndFullnames_.find(bundleName);
    if (it == dlcNamesAndFullnames_.end())
        throw DlcConfigError("Trying to get nonexistent versioned assetBundle '" + bundleName + "'");
    return it->second;
}

void DlcConfig::AddNewBundle(const std::string& bundleName, std::int32_t version) {
    if (Contains(bundleName))
        throw DlcConfigError("Trying to insert the same versioned assetBundle '" + bundleName + "' multiple times");
    DlcVersionPair pair{bundleName, version};
    // Throws for a version of 0 or below before any of the three containers has changed.
    std::string fullName = pair.FullName();
    dlcNames_.push_back(std::move(pair));
    dlcNamesAndFullnames_.emplace(bundleName, fullName);
    dlcNamesWithVersion_.push_back(std::move(fullName));
}

}  // namespace Quintara::Content
