#pragma once

namespace Quintara::Campaign {
class PackageResourcesProvider;
}
namespace Quintara::Nonogram {
class BaseLevelConfig;
}

// The level-order user properties set at every end of a level, on the default platforms; classic
// campaign only, other campaigns set nothing.
namespace Quintara::Analytics::QuintaraAmplitudeAnalytics {

// "max_level_order_unlocked": the package's index plus the level's index in it (the current
// level's order, not the stored maximum); the largest is kept in "MaxLevelOrderPlayedKey".
struct MaxLevelOrderUnlocked {
    static constexpr const char* MaxLevelOrderPlayedKey = "MaxLevelOrderPlayedKey";
    static void Send(const Campaign::PackageResourcesProvider& package, const Nonogram::BaseLevelConfig& level);
};

// "current_level_order": the level's index in its package.
struct CurrentLevelOrder {
    static void Send(const Campaign::PackageResourcesProvider& package, const Nonogram::BaseLevelConfig& level);
};

}  // namespace Quintara::Analytics::QuintaraAmplitudeAnalytics
