#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quintara::Content {

// The bundles shipped inside the app. Read from the manifest bundle's asset "LocalAssetBundles".
class LocalAssetBundles {
public:
    // Authored; not read at run time.
    std::vector<std::string> AssetBundleNames;
    // Every bundle shipped inside the app.
    std::vector<std::string> allAssetBundleNames;

    // Exact, case-sensitive.
    bool Contains(std::string_view assetBundleName) const;

    // The record {"AssetBundleNames": […], "allAssetBundleNames": […]}. Throws ContentParseError.
    static std::shared_ptr<LocalAssetBundles> Parse(std::string_view json);
};

}  // namespace Quintara::Content
