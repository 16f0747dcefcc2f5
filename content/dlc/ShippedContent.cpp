/*
 * Loads the manifest bundle, reads its two JSON assets into the content lists and unloads it again
 * before returning. A failure in either list is passed on, so no partial result comes back.
 */
#include "content/dlc/ShippedContent.h"

#include "content/bundles/BundleResources.h"
#include "content/config/ContentParseError.h"
#include "content/dlc/DlcConfig.h"
#include "content/dlc/LocalAssetBundles.h"
#include "engine/assets/JsonAsset.h"

namespace Quintara::Content {

namespace {

constexpr const char* kManifestBundle = "Bundles";

// A bundle that did not load ends in the same exception as a missing asset.
std::string Text(const std::shared_ptr<Engine::AssetBundle>& bundle, const char* asset) {
    auto json = bundle ? bundle->LoadAsset<Engine::JsonAsset>(asset) : nullptr;
    if (!json) throw ContentParseError(std::string("The manifest bundle has no asset ") + asset);
    return json->text();
}

}  // namespace

ShippedContent ShippedContent::Read() {
    auto bundle = BundleResources::LoadBundle(kManifestBundle);
    ShippedContent content;
    try {
        content.dlcConfig = DlcConfig::Parse(Text(bundle, "DlcConfig"));
        content.dlcConfig->Init();
        content.localAssetBundles = LocalAssetBundles::Parse(Text(bundle, "LocalAssetBundles"));
    } catch (...) {
        if (bundle) BundleResources::UnloadBundle(kManifestBundle);
        throw;
    }
    // Text has already thrown if the bundle was null, so this unload needs no check.
    BundleResources::UnloadBundle(kManifestBundle);
    return content;
}

}  // namespace Quintara::Content
