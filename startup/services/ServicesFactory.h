#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "framework/async/Task.h"
#include "framework/errors/ExceptionText.h"
#include "startup/scenes/ISceneBundleSource.h"
#include "startup/services/DisposableService.h"
#include "startup/services/GameServices.h"

namespace Quintara::Services {

// The creators of the game services: each builds its service, registers it in GameServices under
// the interface it is looked up by and returns it for disposal.
class ServicesFactory {
public:
    ServicesFactory() = delete;

    // The registered TInterface when there is one (nothing is created); otherwise a new T under
    // TInterface. A constructor that throws is swallowed: nothing is registered, an empty entry
    // comes back.
    template <class TInterface, class T>
    static DisposableService InitializeService() {
        if (auto registered = ServiceLocator::GameServices::GetService<TInterface>())
            return DisposableService::Of(Name<TInterface>(), registered);
        try {
            std::shared_ptr<TInterface> service = std::make_shared<T>();
            ServiceLocator::GameServices::RegisterService<TInterface>(service);
            return DisposableService::Of(Name<TInterface>(), service);
        } catch (...) {
            return {};
        }
    }

    // The registered T when there is one (the instance is then dropped); otherwise the instance.
    template <class T>
    static DisposableService InitializeService(std::shared_ptr<T> instance) {
        if (auto registered = ServiceLocator::GameServices::GetService<T>())
            return DisposableService::Of(Name<T>(), registered);
        if (!instance) return {};
        ServiceLocator::GameServices::RegisterService<T>(instance);
        return DisposableService::Of(Name<T>(), instance);
    }

    // The framework's remote configuration under IRemoteConfig, replacing an earlier one; nothing
    // when the framework has none.
    static void InitializeRemoteConfigService();
    // The game database "GamePersistence" over the sixteen game tables.
    static DisposableService InitializeGameDatabase();
    // Over the given scene source; null loads scenes straight from the engine's scene registry.
    static DisposableService InitializeSceneLoader(
        const std::string& startingScene, std::shared_ptr<SceneManagement::ISceneBundleSource> scenes = nullptr);
    // The registered game-triggers service, with the conditions of "game-triggers" loaded.
    static KVKit::Task<DisposableService> InitializeTriggerBundles();
    // The ad services: none exists in this edition, so there is nothing to create. Nothing calls it.
    static void InitializeAdsService() {}

    template <class T>
    static std::string Name() {
        return KVKit::ExceptionText::ShortTypeName(typeid(T));
    }
};

}  // namespace Quintara::Services
