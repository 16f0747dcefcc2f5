#pragma once
#include <memory>
#include <string_view>

#include "content/bundles/BundleAssetTraits.h"
#include "engine/assets/JsonAsset.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "nonogram/levels/LevelConfigReader.h"

// Level configurations are the JSON entries "LevelConfig/<levelId>.json" of a package's content
// bundle, read with every check of the level reader; a level that fails one is logged and left out.
template <>
struct Quintara::Content::BundleAssetTraits<Quintara::Nonogram::BaseLevelConfig> {
    static constexpr std::string_view Folder = "LevelConfig";
    static std::shared_ptr<Quintara::Nonogram::BaseLevelConfig> Read(const Engine::JsonAsset& asset,
                                                                     const Engine::AssetBundle&) {
        return Quintara::Nonogram::LevelConfigReader::Read(asset.text(), asset.path());
    }
};
