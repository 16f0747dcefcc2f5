#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class AssetBundle;
class SpriteAsset;
}  // namespace Engine

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Content {

// A sprite named by a configuration: the sprite's name in the "icons/" folder of the bundle the
// configuration came from, and the sprite itself once resolved (null when the bundle lacks it).
struct SpriteReference {
    std::string Name;
    std::shared_ptr<Engine::SpriteAsset> Sprite;
};

// One package's configuration, read from its campaign bundle ("PackageConfig/<Id>.json").
class PackageConfig {
public:
    std::string Id;
    // The bundles holding the package's levels and texts; the first is its own content bundle.
    std::vector<std::string> DependentAssetBundles;
    Engine::Color Color;
    // Level ids in play order.
    std::vector<std::string> LevelIds;
    SpriteReference Icon;
    std::int32_t Price = 0;
    std::int32_t StarsToUnlock = 0;
    // Not authored: whether the owning campaign lists the package among its extra packages. Set by
    // whoever loads the configuration for a campaign.
    bool IsVip = false;

    // The position of levelId in LevelIds (exact, case-sensitive), or -1.
    int GetLevelIndex(std::string_view levelId) const;
    // "ContentLobby" + Id without underscores + "TitleLocaleKey".
    std::string GetTitleLocaleKey() const;
    // No level configurations: they are loaded with the package's resources.
    std::vector<std::shared_ptr<const Nonogram::BaseLevelConfig>> GetLevelIdsReferences() const { return {}; }
    std::string ToString() const { return Id; }

    // Reads the JSON record; the icon is resolved from "icons/<Icon>" of `bundle` when one is
    // given. Throws ContentParseError when the text is not a package configuration or a package
    // or bundle name in it is not a safe name.
    static std::shared_ptr<PackageConfig> Parse(std::string_view json, const Engine::AssetBundle* bundle = nullptr);
};

}  // namespace Quintara::Content
