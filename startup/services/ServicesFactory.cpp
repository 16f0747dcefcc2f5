/*
 * Creates the services that need arguments or loaded content and registers them through the
 * header's templates, so a service already registered wins. The remote configuration is the
 * exception: it is registered directly and yields no entry to dispose.
 */
#include "startup/services/ServicesFactory.h"

#include "framework/app/KVApp.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/dao/GameTables.h"
#include "persistence/sql/IDatabase.h"
#include "persistence/sql/SQLDatabase.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/triggers/GameTriggersService.h"
#include "startup/triggers/IGameTriggersService.h"

namespace Quintara::Services {

using ServiceLocator::GameServices;

void ServicesFactory::InitializeRemoteConfigService() {
    // The pointer built below has an empty owner, so it refers to the module and releasing it
    // deletes nothing.
    KVKit::IRemoteConfig* remoteConfig = KVKit::KVApp::RemoteConfig();
    if (!remoteConfig) return;
    // The framework owns the module; the locator only refers to it.
    GameServices::RegisterService<KVKit::IRemoteConfig>(
        std::shared_ptr<KVKit::IRemoteConfig>(std::shared_ptr<void>(), remoteConfig));
}

DisposableService ServicesFactory::InitializeGameDatabase() {
    // The database is built before the lookup, so a throwing constructor reaches the caller
    // instead of giving an empty entry.
    return InitializeService<Persistence::IDatabase>(
        std::make_shared<Persistence::SQLDatabase>("GamePersistence", Persistence::GameTables::All()));
}

DisposableService ServicesFactory::InitializeSceneLoader(const std::string& startingScene,
                                                         std::shared_ptr<SceneManagement::ISceneBundleSource> scenes) {
    return InitializeService<SceneManagement::ISceneLoader>(
        std::make_shared<SceneManagement::SceneLoader>(startingScene, std::move(scenes)));
}

KVKit::Task<DisposableService> ServicesFactory::InitializeTriggerBundles() {
    DisposableService entry =
        InitializeService<GameTriggers::IGameTriggersService, GameTriggers::GameTriggersService>();
    auto service = GameServices::GetService<GameTriggers::IGameTriggersService>();
    // Reached when the service's constructor threw and the template swallowed it.
    if (!service) throw KVKit::InvalidOperationException("No game-triggers service registered");
    co_await service->LoadConditionsFromBundle("game-triggers");
    co_return entry;
}

}  // namespace Quintara::Services
