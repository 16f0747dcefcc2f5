/*
 * Tells the bundle loader which folder holds each kind of configuration and how to turn a JSON
 * asset from it into an object. Both readers hand the asset's text to the type's own Parse, so a
 * malformed record surfaces as ContentParseError.
 */
#pragma once
#include <memory>
#include <string_view>

#include "content/bundles/BundleAssetTraits.h"
#include "content/config/CampaignConfig.h"
#include "content/config/ContentParseError.h"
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
    // A package configuration is named after its package: the file name must be its Id.
    static std::shared_ptr<PackageConfig> Read(const Engine::JsonAsset& asset, const Engine::AssetBundle& bundle) {
        // The bundle is passed along so that Parse can resolve the icon from the bundle that holds
        // the record.
        auto config = PackageConfig::Parse(asset.text(), &bundle);
        if (config->Id != asset.name())
            throw ContentParseError("the package id '" + config->Id + "' differs from the file name");
        return config;
    }
};

}  // namespace Quintara::Content
