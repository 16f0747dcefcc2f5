#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace Engine {

// The manifest of the built-in bundles: every bundle's full (transitive) dependency list. It is the
// asset "AssetBundleManifest" of the manifest bundle, stored as JSON:
//   {"bundles": {"campaign": {"dependencies": ["shared", "fonts"]}, "shared": {"dependencies": []}}}
// Reading it checks that every bundle name is usable as a file name and that every dependency is
// itself a listed bundle, so a missing dependency fails here rather than half-way through a load.
class AssetBundleManifest : public Asset {
public:
    static constexpr std::string_view kAssetName = "AssetBundleManifest";

    // Null (with `error` set) when the text is not a valid manifest.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string path, std::string_view json, std::string& error);

    std::vector<std::string> GetAllAssetBundles() const;
    // The full dependency list of a bundle in manifest order; empty for an unknown bundle.
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;
    bool Contains(std::string_view bundleName) const;

    explicit AssetBundleManifest(std::string path) : Asset(AssetKind::Manifest, std::move(path)) {}

protected:
    void ReleasePayload() override { dependencies_.clear(); }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> dependencies_;
};

}  // namespace Engine
