/*
 * Creates scene objects from template names, reusing parked instances for templates that have a
 * pool and passing the rest to the engine. Initialize makes the pools; until then Instantiate goes
 * straight to the engine. Objects made for a pool carry a PoolableObject whose hash is the pool's
 * key, which lets Destroy find the pool without the template name.
 */
#include "framework/pool/KVInstanceManager.h"

#include <functional>

#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "framework/util/Extensions.h"

namespace KVKit {

KVInstanceManager& KVInstanceManager::Instance() {
    static KVInstanceManager instance;
    return instance;
}

// The same name gives the same key only within one run of the program, so keys must not be stored.
std::size_t KVInstanceManager::Key(std::string_view templateName) {
    return std::hash<std::string_view>{}(templateName);
}

KVObjectPool* KVInstanceManager::PoolOf(std::string_view templateName) {
    auto it = poolIndex.find(Key(templateName));
    return it == poolIndex.end() ? nullptr : it->second.get();
}

bool KVInstanceManager::HasPool(std::string_view templateName) const { return poolIndex.count(Key(templateName)) > 0; }

// Gives 0 both for an empty pool and for no pool; HasPool tells them apart.
int KVInstanceManager::IdleCount(std::string_view templateName) const {
    auto it = poolIndex.find(Key(templateName));
    return it == poolIndex.end() ? 0 : it->second->IdleCount();
}

// Defaults are captured only when the component is added here. The key is written every time,
// because Destroy looks the pool up by it.
PoolableObject& KVInstanceManager::MakePoolable(Engine::GameObject& object, std::size_t key) {
    auto* poolable = object.GetComponent<PoolableObject>();
    if (!poolable) {
        poolable = object.AddComponent<PoolableObject>();
        poolable->CaptureDefaults();
    }
    poolable->hash = key;
    return *poolable;
}

// An empty pool does not refuse: a new object is made and recorded as out, so max does not limit
// how many exist.
Engine::GameObject* KVInstanceManager::Instantiate(std::string_view templateName, Engine::GameObject* parent,
                                                   bool worldPositionStays) {
    KVObjectPool* pool = PoolOf(templateName);
    if (!pool) return Engine::Instantiate(templateName, parent);
    if (auto* reused = pool->GetInstance(parent, worldPositionStays)) return reused->gameObject();
    auto* object = Engine::Instantiate(templateName, parent);
    if (object) pool->AddInstance(MakePoolable(*object, Key(templateName)), false);
    return object;
}

Engine::GameObject* KVInstanceManager::Instantiate(std::string_view templateName, Engine::Vector2 position,
                                                   Engine::GameObject* parent) {
    KVObjectPool* pool = PoolOf(templateName);
    if (pool)
        if (auto* reused = pool->GetInstance(position, parent)) return reused->gameObject();
    auto* object = Engine::Instantiate(templateName, parent);
    if (!object) return nullptr;
    object->rectTransform.anchoredPosition = position;
    if (pool) pool->AddInstance(MakePoolable(*object, Key(templateName)), false);
    return object;
}

void KVInstanceManager::Destroy(Engine::Component* component) {
    if (component) Destroy(component->gameObject());
}

void KVInstanceManager::Destroy(Engine::GameObject* object) {
    if (!object) return;
    if (auto* poolable = object->GetComponent<PoolableObject>()) {
        auto it = poolIndex.find(poolable->hash);
        if (it != poolIndex.end()) {
            // Detached and kept across scene loads before parking, so that the parked object does
            // not stay with its last parent or scene.
            object->SetParent(nullptr);
            DontDestroyOnLoad(object);
            it->second->StoreInstance(*poolable);
            return;
        }
    }
    Engine::Destroy(object);
}

void KVInstanceManager::DestroyImmediate(Engine::GameObject* object) { Destroy(object); }

void KVInstanceManager::DontDestroyOnLoad(Engine::GameObject* object) {
    if (!object) return;
    Engine::DontDestroyOnLoad(object);
    // A pooled object comes here each time it is parked, so without this check it would be listed
    // repeatedly.
    for (const auto& kept : dontDestroyOnLoadObjects)
        if (kept.Get() == object) return;
    dontDestroyOnLoadObjects.emplace_back(object);
}

void KVInstanceManager::DestroyAll() {
    // The list is moved out first because Destroy can append to it through DontDestroyOnLoad,
    // which would invalidate the iterators of this loop. The newest objects go first.
    auto kept = std::move(dontDestroyOnLoadObjects);
    dontDestroyOnLoadObjects.clear();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        if (auto* object = it->Get(); object && !object->IsDestroyRequested()) Destroy(object);
    // Parking registers pooled objects again; the list ends empty all the same.
    dontDestroyOnLoadObjects.clear();
}

void KVInstanceManager::PrewarmPool(std::string_view templateName) {
    auto it = configMap.find(Key(templateName));
    if (it == configMap.end()) {
        Extensions::LogError(this, "Can not prewarm a pool that is not defined on the config");
        return;
    }
    PrewarmPool(templateName, it->second.max);
}

void KVInstanceManager::PrewarmPool(std::string_view templateName, int numberOfInstances) {
    KVObjectPool* pool = PoolOf(templateName);
    if (!pool) {
        Extensions::LogError(this, "Can not prewarm a pool that is not defined on the config");
        return;
    }
    // Only idle instances count. With 1 idle and a request for 4, three are made, however many are
    // in use.
    while (pool->IdleCount() < numberOfInstances) {
        auto* object = Engine::Instantiate(templateName, nullptr);
        if (!object) return;  // an unknown template is logged by the engine
        pool->AddInstance(MakePoolable(*object, Key(templateName)), true);
    }
}

void KVInstanceManager::ClearPool(std::string_view templateName) {
    KVObjectPool* pool = PoolOf(templateName);
    if (!pool) {
        Extensions::LogError(this, "Can not clear a pool that is not defined on the config");
        return;
    }
    pool->Clear();
}

void KVInstanceManager::ClearAllPools() {
    for (const auto& [key, entry] : configMap) ClearPool(entry.templateName);
}

// Pools are cleared before they are dropped, since their references are needed to destroy the
// instances. configMap must be emptied too, or Initialize would take every template for a repeated
// one.
void KVInstanceManager::ForgetPools() {
    for (auto& [key, pool] : poolIndex) pool->Clear();
    poolIndex.clear();
    configMap.clear();
}

// DestroyAll runs while the pools still exist, so pooled objects are parked and then destroyed by
// ForgetPools. The held configuration is kept for Initialize.
void KVInstanceManager::Reset() {
    DestroyAll();
    ForgetPools();
    Initialize();
}

void KVInstanceManager::Shutdown() {
    DestroyAll();
    ForgetPools();
}

// Existing pools are not touched; the new settings count from the next Initialize or Reset.
void KVInstanceManager::SetConfigs(std::vector<KVInstanceManagerConfig> configurations) {
    configs = std::move(configurations);
}

// Unlike ForgetPools, this destroys no objects and only drops the references to them.
void KVInstanceManager::Forget() {
    poolIndex.clear();
    configMap.clear();
    dontDestroyOnLoadObjects.clear();
    configs.reset();
}

void KVInstanceManager::Initialize() {
    // An empty list handed to SetConfigs counts as none, so the assets are loaded.
    if (!configs || configs->empty()) configs = KVInstanceManagerConfig::LoadAll();
    if (configs->empty()) {
        Extensions::LogWarning(this, "Could not find default config! Will not pool anything");
        return;
    }
    for (const auto& config : *configs) {
        Extensions::Log(this, "initializing pool: " + config.name);
        // If a first asset names x and a second names y, x, z, then y gets a pool, x keeps its
        // first settings and z gets no pool.
        for (const auto& entry : config.entries) {
            const std::size_t key = Key(entry.templateName);
            // A template met again ends the reading of this asset.
            if (configMap.count(key)) break;
            configMap.emplace(key, entry);
            auto pool = std::make_unique<KVObjectPool>(entry.templateName, entry.max);
            for (int i = 0; i < entry.init; ++i) {
                auto* object = Engine::Instantiate(entry.templateName, nullptr);
                // The pool is still registered below, only with fewer idle instances.
                if (!object) break;
                pool->AddInstance(MakePoolable(*object, key), true);
            }
            poolIndex.emplace(key, std::move(pool));
        }
    }
}

void KVInstanceManager::LogMissingComponent() {
    Extensions::LogError(this, "Can not get a component from the specified type");
}

}  // namespace KVKit
