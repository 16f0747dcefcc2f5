#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/async/Task.h"
#include "startup/triggers/TriggerCondition.h"

namespace Quintara::GameTriggers {

// Where the condition assets come from.
class IConditionsProvider {
public:
    virtual ~IConditionsProvider() = default;
    // The bundle's conditions in the bundle's order; fails when the bundle or one of its
    // conditions cannot be read.
    virtual KVKit::Task<std::vector<std::shared_ptr<TriggerCondition>>> LoadConditionsFromBundle(
        const std::string& assetBundleName) = 0;
    // Lets go of a bundle loaded before.
    virtual void UnloadBundle(const std::string& assetBundleName) = 0;
};

}  // namespace Quintara::GameTriggers
