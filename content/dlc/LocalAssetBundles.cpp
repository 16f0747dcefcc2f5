/*
 * Turns the manifest's JSON record of shipped bundles into name lists, and answers by a linear
 * search whether a name is in the full one.
 */
#include "content/dlc/LocalAssetBundles.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/config/ConfigJson.h"

namespace Quintara::Content {

bool LocalAssetBundles::Contains(std::string_view assetBundleName) const {
    return std::find(allAssetBundleNames.begin(), allAssetBundleNames.end(), assetBundleName) !=
           allAssetBundleNames.end();
}

std::shared_ptr<LocalAssetBundles> LocalAssetBundles::Parse(std::string_view json) {
    const auto object = ConfigJson::ParseObject(json, "LocalAssetBundles");
    // A throw while either list is read discards the object, so callers never see a half-filled
    // one.
    auto bundles = std::make_shared<LocalAssetBundles>();
    bundles->AssetBundleNames = ConfigJson::StringList(object, "AssetBundleNames");
    bundles->allAssetBundleNames = ConfigJson::StringList(object, "allAssetBundleNames");
    return bundles;
}

}  // namespace Quintara::Content
