#pragma once
#include <memory>
#include <string_view>

#include "content/bundles/BundleAssetTraits.h"
#include "engine/assets/JsonAsset.h"
#include "puzzle/levels/BaseLevelConfig.h"
#include "puzzle/levels/LevelConfigReader.h"

namespace Quintara::Content {

// Level configurations are the JSON entries "LevelConfig/<levelId>.json" of a package's content
// bundle, read with every check of the level reader; a level that fails one is logged and left out.
template <>
struct BundleAssetTraits<Nonogram::BaseLevelConfig> {
    static constexpr std::string_view Folder = "LevelConfig";
    static std::shared_ptr<Nonogram::BaseLevelConfig> Read(const Engine::JsonAsset& asset, const Engine::AssetBundle&) {
        return Nonogram::LevelConfigReader::Read(asset.text(), asset.path());
    }
};

}  // namespace Quintara::Content
