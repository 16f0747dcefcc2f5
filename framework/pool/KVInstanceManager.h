#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/pool/IInstanceManager.h"
#include "framework/pool/KVInstanceManagerConfig.h"
#include "framework/pool/KVObjectPool.h"

namespace KVKit {

// The framework's factory of scene objects from templates. Templates that a configuration asset
// names get a pool: Instantiate reuses a parked instance, Destroy parks it again. Everything
// else goes straight to the engine. Main thread only.
class KVInstanceManager : public IInstanceManager {
public:
    // The app's instance manager (made on first use, never initialised by itself).
    static KVInstanceManager& Instance();

    using IInstanceManager::InstantiateAs;

    Engine::GameObject* Instantiate(std::string_view templateName, Engine::GameObject* parent,
                                    bool worldPositionStays) override;
    Engine::GameObject* Instantiate(std::string_view templateName, Engine::Vector2 position,
                                    Engine::GameObject* parent) override;
    void Destroy(Engine::Component* component) override;
    void Destroy(Engine::GameObject* object) override;
    // The engine destroys at the end of the frame only, so this is Destroy.
    void DestroyImmediate(Engine::GameObject* object) override;
    void DontDestroyOnLoad(Engine::GameObject* object) override;
    void DestroyAll() override;
    void PrewarmPool(std::string_view templateName) override;
    void PrewarmPool(std::string_view templateName, int numberOfInstances) override;
    void ClearPool(std::string_view templateName) override;
    void ClearAllPools() override;
    void Reset() override;

    // Sets up the pools from the held configuration assets, loading them from the resources
    // folder "KVInstanceManager" the first time.
    void Initialize();
    // DestroyAll, then forgets every pool.
    void Shutdown();

    // Hands in configuration assets instead of loading them (held from then on).
    void SetConfigs(std::vector<KVInstanceManagerConfig> configurations);
    // Forgets pools, kept objects and the held configuration assets (tests).
    void Forget();

    bool HasPool(std::string_view templateName) const;
    int IdleCount(std::string_view templateName) const;

protected:
    void LogMissingComponent() override;

private:
    static std::size_t Key(std::string_view templateName);
    KVObjectPool* PoolOf(std::string_view templateName);
    PoolableObject& MakePoolable(Engine::GameObject& object, std::size_t key);
    void ForgetPools();

    std::optional<std::vector<KVInstanceManagerConfig>> configs;
    std::map<std::size_t, std::unique_ptr<KVObjectPool>> poolIndex;
    std::map<std::size_t, KVInstanceManagerConfigEntry> configMap;
    std::vector<Engine::Ref<Engine::GameObject>> dontDestroyOnLoadObjects;
};

}  // namespace KVKit
