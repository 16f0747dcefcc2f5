#pragma once
#include <string>

#include "framework/async/Task.h"
#include "startup/triggers/GameTrigger.h"

namespace Quintara::GameTriggers {

// Named counters and tests set up as content. An id that is not loaded is logged and otherwise
// ignored (a trigger naming one does not hold), so game code never fails on content.
class IGameTriggersService {
public:
    virtual ~IGameTriggersService() = default;
    virtual KVKit::Task<void> LoadConditionsFromBundle(const std::string& assetBundleName) = 0;
    virtual bool IsTriggered(const GameTrigger& gameTrigger) = 0;
    virtual void SetConditionCurrentProgress(const std::string& conditionId, int value) = 0;
    virtual void IncrementConditionCurrentProgress(const std::string& conditionId, int increment) = 0;
    virtual void SetConditionTargetProgress(const std::string& conditionId, int value) = 0;
    // Forgets every condition and lets go of the loaded bundles; a second call finds nothing.
    virtual void Dispose() = 0;
};

}  // namespace Quintara::GameTriggers
