#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace Engine {
class Sprite;
}

namespace Quintara::Campaign {
class PackageResourcesProvider;
}

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Daily {

// The solved picture of a daily level: the finished colour picture of its package's bundle, or,
// without one, its solution painted in `ink`, one pixel a cell.
struct DailyPictures {
    static std::shared_ptr<Engine::Sprite> Finished(const Campaign::PackageResourcesProvider* package,
                                                    const Nonogram::BaseLevelConfig& level, Engine::Color ink);
    static std::shared_ptr<Engine::Sprite> Solution(const Nonogram::BaseLevelConfig& level, Engine::Color ink);
};

}  // namespace Quintara::Daily
