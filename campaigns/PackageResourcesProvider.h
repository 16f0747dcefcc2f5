#pragma once
#include <memory>
#include <string>

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Campaign {

// The run-time model of one package, as far as a play of one of its levels reads it.
class PackageResourcesProvider {
public:
    virtual ~PackageResourcesProvider() = default;

    std::string Id;
    // The level being played.
    std::shared_ptr<const Nonogram::BaseLevelConfig> CurrentLevelConfig;
};

}  // namespace Quintara::Campaign
