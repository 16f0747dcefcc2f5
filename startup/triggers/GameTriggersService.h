#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/triggers/IConditionsProvider.h"
#include "startup/triggers/IGameTriggersService.h"
#include "startup/triggers/TriggerCondition.h"

namespace Quintara::GameTriggers {

// Keeps the loaded conditions by id. Their progress is stored in the registered game database
// (IDatabase) when there is one; remote targets come from the given reader, by default from the
// registered remote configuration (IRemoteConfig).
class GameTriggersService : public IGameTriggersService {
public:
    // Reads the bundles of the packaged "bundles" folder (see Application::PackagedContentPath).
    GameTriggersService();
    explicit GameTriggersService(std::shared_ptr<IConditionsProvider> conditionsProvider,
                                 RemoteValueReader remoteValues = nullptr);

    // Stores each condition under its id (a later one with the same id replaces the earlier),
    // sets each up in order, then remembers the bundle. A failure fails the task: the conditions
    // before the failing one stay, the bundle is not remembered.
    KVKit::Task<void> LoadConditionsFromBundle(const std::string& assetBundleName) override;
    bool IsTriggered(const GameTrigger& gameTrigger) override;
    void SetConditionCurrentProgress(const std::string& conditionId, int value) override;
    void IncrementConditionCurrentProgress(const std::string& conditionId, int increment) override;
    void SetConditionTargetProgress(const std::string& conditionId, int value) override;

    // Forgets every condition, then lets go of the loaded bundles in load order.
    void Dispose() override;

    // Null when not loaded.
    std::shared_ptr<TriggerCondition> GetCondition(const std::string& conditionId) const;
    const std::vector<std::string>& LoadedBundles() const { return loadedBundles; }

private:
    TriggerCondition* Find(const std::string& conditionId, const char* operation) const;

    std::map<std::string, std::shared_ptr<TriggerCondition>> conditions;
    std::shared_ptr<IConditionsProvider> conditionsProvider;
    RemoteValueReader remoteValues_;
    std::vector<std::string> loadedBundles;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // read by loads still running
};

}  // namespace Quintara::GameTriggers
