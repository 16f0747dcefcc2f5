/*
 * Holds the parked instances of one template in a queue, taken from the front and returned at the
 * back. References can outlive their objects, so Get is checked for null before use.
 */
#include "framework/pool/KVObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "framework/log/LogManagement.h"

namespace KVKit {

KVObjectPool::KVObjectPool(std::string poolName, int /*size*/) : _poolName(std::move(poolName)) {}

PoolableObject* KVObjectPool::GetInstance(Engine::GameObject* parent, bool worldPositionStays) {
    if (_pool.empty()) return nullptr;
    Engine::Ref<PoolableObject> taken = _pool.front();
    // Removed before the checks, so an unusable entry is met only once. With a destroyed instance
    // ahead of B, the first call gives null and the next gives B.
    _pool.pop_front();
    PoolableObject* instance = taken.Get();
    if (!instance || instance->IsDestroyRequested()) {
        // Destroyed by other means while parked: the caller makes a new instance instead.
        LogManagement::LogError("", "Assertion Failed!");
        return nullptr;
    }
    if (instance->activeInstance) return nullptr;
    instance->activeInstance = true;
    if (parent)
        instance->Recycle(parent, worldPositionStays);
    else
        instance->Recycle();
    if (instance->OnRecycle) instance->OnRecycle();
    return instance;
}

PoolableObject* KVObjectPool::GetInstance(Engine::Vector2 position, Engine::GameObject* parent) {
    PoolableObject* instance = GetInstance(parent, true);
    // Set last, so an OnRecycle hook still sees the earlier position.
    if (instance) instance->gameObject()->rectTransform.anchoredPosition = position;
    return instance;
}

void KVObjectPool::StoreInstance(PoolableObject& instance) {
    instance.activeInstance = false;
    if (instance.OnStore) instance.OnStore();
    instance.Store();
    // Set again so that neither the hook nor Store can leave the instance marked as in use.
    instance.activeInstance = false;
    // Storing twice must leave one entry, or two callers could be given the same object.
    const bool parked = std::any_of(_pool.begin(), _pool.end(), [&](const auto& p) { return p.Get() == &instance; });
    if (!parked) _pool.emplace_back(&instance);
    RemoveFromActive(instance);
}

void KVObjectPool::AddInstance(PoolableObject& instance, bool store) {
    if (store) {
        if (instance.OnStore) instance.OnStore();
        instance.Store();
        instance.activeInstance = false;
        _pool.emplace_back(&instance);
    } else {
        instance.activeInstance = true;
        _activePool.emplace_back(&instance);
    }
}

void KVObjectPool::Clear() {
    for (auto& parked : _pool)
        if (auto* instance = parked.Get()) Engine::Destroy(instance->gameObject());
    // The lists are emptied at once, so IdleCount is 0 right after the call.
    _pool.clear();
    for (auto& out : _activePool)
        if (auto* instance = out.Get()) Engine::Destroy(instance->gameObject());
    _activePool.clear();
}

void KVObjectPool::RemoveFromActive(PoolableObject& instance) {
    // Also drops references whose object is gone.
    std::erase_if(_activePool, [&](const auto& p) { return !p || p.Get() == &instance; });
}

}  // namespace KVKit
