/*
 * Loads conditions through a provider, keeps them by id and answers triggers from them. A load
 * waits for the provider, then stores and sets up each condition with a shared store and the
 * remote reader. Queries and changes go through Find, which logs an unknown id and returns null,
 * so callers skip it. Dispose empties the map and unloads what the loads remembered.
 */
#include "startup/triggers/GameTriggersService.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/sql/IDatabase.h"
#include "startup/services/GameServices.h"
#include "startup/triggers/ConditionsProvider.h"
#include "startup/triggers/TriggerConditionStore.h"

namespace Quintara::GameTriggers {

namespace {
// Remote targets from the registered remote configuration, looked up when a condition is set up.
std::optional<std::string> ReadRegisteredRemoteConfig(const std::string& key) {
    auto remoteConfig = ServiceLocator::GameServices::GetService<KVKit::IRemoteConfig>();
    if (!remoteConfig) return std::nullopt;
    std::string text = remoteConfig->GetValue(key);
    // Empty text counts as no value, which makes the setup of a condition with a remote target
    // throw.
    if (text.empty()) return std::nullopt;
    return text;
}

std::shared_ptr<IConditionsProvider> DefaultProvider() {
    // No sources are passed, so the computed conditions from this provider read a progress of 0.
    return std::make_shared<ConditionsProvider>(Engine::Application::PackagedContentPath("bundles"));
}
}  // namespace

GameTriggersService::GameTriggersService() : GameTriggersService(nullptr) {}

// A null provider or an empty reader selects the default for that argument alone.
GameTriggersService::GameTriggersService(std::shared_ptr<IConditionsProvider> provider, RemoteValueReader remoteValues)
    : conditionsProvider(provider ? std::move(provider) : DefaultProvider()),
      remoteValues_(remoteValues ? std::move(remoteValues) : RemoteValueReader(&ReadRegisteredRemoteConfig)) {}

KVKit::Task<void> GameTriggersService::LoadConditionsFromBundle(const std::string& assetBundleName) {
    const std::string bundle = assetBundleName;  // the caller's text may not outlive the wait
    // The weak pointer expires with the service. It is a local because members must not be touched
    // after the wait until it has been checked.
    std::weak_ptr<bool> alive = alive_;
    auto provider = conditionsProvider;  // kept for the provider's own load
    auto loaded = co_await provider->LoadConditionsFromBundle(bundle);
    // The service may have been disposed and dropped while the bundle loaded.
    if (alive.expired()) co_return;
    // The database is looked up after the wait, and one store serves all conditions of this load.
    auto store =
        std::make_shared<TriggerConditionStore>(ServiceLocator::GameServices::GetService<Persistence::IDatabase>());
    for (auto& condition : loaded) {
        // Entered before Setup, so a condition whose setup throws stays in the map.
        conditions[condition->Id] = condition;
        condition->Setup(store, remoteValues_);
    }
    loadedBundles.push_back(bundle);
}

TriggerCondition* GameTriggersService::Find(const std::string& conditionId, const char* operation) const {
    auto it = conditions.find(conditionId);
    if (it == conditions.end()) {
        Engine::Debug::LogWarning("[GameTriggersService] " + std::string(operation) + ": no condition \"" +
                                  conditionId + "\" is loaded; ignored.");
        return nullptr;
    }
    return it->second.get();
}

bool GameTriggersService::IsTriggered(const GameTrigger& gameTrigger) {
    // Stops at the first condition that is missing or not met. A trigger that names no conditions
    // holds.
    for (const auto& id : gameTrigger.NecessaryConditions) {
        TriggerCondition* condition = Find(id, "IsTriggered");
        if (!condition || !condition->IsConditionMet()) return false;
    }
    return true;
}

void GameTriggersService::SetConditionCurrentProgress(const std::string& conditionId, int value) {
    if (auto* condition = Find(conditionId, "SetConditionCurrentProgress")) condition->SetCurrentProgress(value);
}

void GameTriggersService::IncrementConditionCurrentProgress(const std::string& conditionId, int increment) {
    if (auto* condition = Find(conditionId, "IncrementConditionCurrentProgress"))
        condition->SetCurrentProgress(condition->CurrentProgress() + increment);
}

void GameTriggersService::SetConditionTargetProgress(const std::string& conditionId, int value) {
    if (auto* condition = Find(conditionId, "SetConditionTargetProgress")) condition->SetTargetProgress(value);
}

void GameTriggersService::Dispose() {
    conditions.clear();
    // A bundle loaded twice is listed twice; ConditionsProvider ignores the second unload because
    // its entry is already gone.
    for (const auto& bundle : loadedBundles) conditionsProvider->UnloadBundle(bundle);
    loadedBundles.clear();
}

std::shared_ptr<TriggerCondition> GameTriggersService::GetCondition(const std::string& conditionId) const {
    auto it = conditions.find(conditionId);
    return it == conditions.end() ? nullptr : it->second;
}

}  // namespace Quintara::GameTriggers
