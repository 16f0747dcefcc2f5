#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace Engine {
class Sprite;
class SpriteAsset;
}  // namespace Engine

namespace Quintara::Campaign {
class PackageResourcesProvider;
}

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::LevelSelect {

using Nonogram::BaseLevelConfig;

// A level's pictures as sprites: its finished picture, its solution and a package's icon, for
// the end screen, the daily calendar and the tutorial.
struct LevelPictures {
    LevelPictures() = delete;

    // The PNG of a configuration as a sprite, pixel for pixel; null when absent or not a PNG.
    static std::shared_ptr<Engine::Sprite> FromAsset(const std::shared_ptr<Engine::SpriteAsset>& asset);
    // The solution drawn one pixel a cell in `ink` on clear, sharp when scaled up.
    static std::shared_ptr<Engine::Sprite> Solution(const BaseLevelConfig& level, Engine::Color ink);
    // The level's coloured picture ("pictures/<level id>.png" of the package's content bundle),
    // or, when the bundle has none, its solution in `ink`.
    static std::shared_ptr<Engine::Sprite> Finished(const Campaign::PackageResourcesProvider* package,
                                                    const BaseLevelConfig& level, Engine::Color ink);
};

}  // namespace Quintara::LevelSelect
