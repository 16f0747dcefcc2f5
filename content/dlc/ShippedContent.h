#pragma once
#include <memory>

namespace Quintara::Content {

class DlcConfig;
class LocalAssetBundles;

// The two content lists of the manifest bundle "Bundles": the downloadable bundles (its JSON
// asset "DlcConfig", Init'ed) and the shipped ones ("LocalAssetBundles").
struct ShippedContent {
    std::shared_ptr<DlcConfig> dlcConfig;
    std::shared_ptr<LocalAssetBundles> localAssetBundles;

    // Reads both through BundleResources. Throws ContentParseError (an asset missing or malformed)
    // or DlcConfigError (a table that Init refuses).
    static ShippedContent Read();
};

}  // namespace Quintara::Content
