#pragma once
#include <memory>
#include <string_view>

#include "content/bundles/BundleAssetTraits.h"
#include "content/config/CampaignConfig.h"
#include "content/config/PackageConfig.h"
#include "engine/assets/JsonAsset.h"

namespace Quintara::Content {

template <>
struct BundleAssetTraits<CampaignConfig> {
    static constexpr std::string_view Folder = "CampaignConfig";
    static std::shared_ptr<CampaignConfig> Read(const Engine::JsonAsset& asset, const Engine::AssetBundle&) {
        return CampaignConfig::Parse(asset.text());
    }
};

template <>
struct BundleAssetTraits<PackageConfig> {
    static constexpr std::string_view Folder = "PackageConfig";
    static std::shared_ptr<PackageConfig> Read(const Engine::JsonAsset& asset, const Engine::AssetBundle& bundle) {
        return PackageConfig::Parse(asset.text(), &bundle);
    }
};

}  // namespace Quintara::Content
