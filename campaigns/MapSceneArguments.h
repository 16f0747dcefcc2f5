#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {

class PackageResourcesProvider;

// What a campaign's map scene is opened with: the package just completed, for which it plays the
// package-completed animation (none: the map opens as it is), or the extra packages a purchase
// has just unlocked.
class MapSceneArguments : public SceneManagement::SceneArguments {
public:
    std::shared_ptr<PackageResourcesProvider> JustCompletedPackage;
    std::optional<std::vector<std::string>> UnlockedPackVipIds;
    bool RunFadeInAnimation = false;

    static std::shared_ptr<MapSceneArguments> Create(std::shared_ptr<PackageResourcesProvider> package) {
        auto args = std::make_shared<MapSceneArguments>();
        args->JustCompletedPackage = std::move(package);
        return args;
    }
    static std::shared_ptr<MapSceneArguments> Create(const std::string& packVipUnlocked) {
        return Create(std::vector<std::string>{packVipUnlocked});
    }
    static std::shared_ptr<MapSceneArguments> Create(std::vector<std::string> unlockedPackVips) {
        auto args = std::make_shared<MapSceneArguments>();
        args->UnlockedPackVipIds = std::move(unlockedPackVips);
        return args;
    }
};

}  // namespace Quintara::Campaign
