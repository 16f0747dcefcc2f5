#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/pool/PoolableObject.h"

namespace Engine {
class GameObject;
}

namespace KVKit {

// The idle instances of one template (oldest first) and the instances made for it that are out
// of the pool.
class KVObjectPool {
public:
    KVObjectPool(std::string poolName, int size);

    // The oldest parked instance, recycled under parent; null when none can be taken.
    PoolableObject* GetInstance(Engine::GameObject* parent, bool worldPositionStays);
    // The same, then placed at position (as its anchored position).
    PoolableObject* GetInstance(Engine::Vector2 position, Engine::GameObject* parent);
    // Parks an instance that was out of the pool.
    void StoreInstance(PoolableObject& instance);
    // A new instance: parked (store) or recorded as out of the pool.
    void AddInstance(PoolableObject& instance, bool store);
    // Destroys every parked and every out-of-pool instance that still exists.
    void Clear();

    int IdleCount() const { return static_cast<int>(_pool.size()); }
    const std::string& ToString() const { return _poolName; }

private:
    void RemoveFromActive(PoolableObject& instance);

    std::deque<Engine::Ref<PoolableObject>> _pool;
    std::vector<Engine::Ref<PoolableObject>> _activePool;
    std::string _poolName;
};

}  // namespace KVKit
