#pragma once
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Campaign {

class PackageResourcesProvider;

// What a campaign's map scene is opened with: the package just completed, for which it plays the
// package-completed animation (none: the map opens as it is).
class MapSceneArguments : public SceneManagement::SceneArguments {
public:
    std::shared_ptr<PackageResourcesProvider> JustCompletedPackage;

    static std::shared_ptr<MapSceneArguments> Create(std::shared_ptr<PackageResourcesProvider> package) {
        auto args = std::make_shared<MapSceneArguments>();
        args->JustCompletedPackage = std::move(package);
        return args;
    }
};

}  // namespace Quintara::Campaign
