#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace KVKit {

// Creation and destruction of scene objects from templates (registered prefab names) through
// per-template pools, and the list of objects kept across scene loads.
class IInstanceManager {
public:
    virtual ~IInstanceManager() = default;

    // The template's instance under parent and its component T, or null (logged) when it has none.
    template <class T>
    T* InstantiateAs(std::string_view templateName, Engine::GameObject* parent, bool worldPositionStays);

    virtual Engine::GameObject* Instantiate(std::string_view templateName, Engine::GameObject* parent,
                                            bool worldPositionStays) = 0;
    // The same, placed at position (its anchored position).
    virtual Engine::GameObject* Instantiate(std::string_view templateName, Engine::Vector2 position,
                                            Engine::GameObject* parent) = 0;
    virtual void Destroy(Engine::Component* component) = 0;
    virtual void Destroy(Engine::GameObject* object) = 0;
    virtual void DestroyImmediate(Engine::GameObject* object) = 0;
    virtual void DontDestroyOnLoad(Engine::GameObject* object) = 0;
    virtual void DestroyAll() = 0;
    virtual void PrewarmPool(std::string_view templateName) = 0;
    virtual void PrewarmPool(std::string_view templateName, int numberOfInstances) = 0;
    virtual void ClearPool(std::string_view templateName) = 0;
    virtual void ClearAllPools() = 0;
    virtual void Reset() = 0;

protected:
    virtual void LogMissingComponent() = 0;
};

template <class T>
T* IInstanceManager::InstantiateAs(std::string_view templateName, Engine::GameObject* parent, bool worldPositionStays) {
    Engine::GameObject* object = Instantiate(templateName, parent, worldPositionStays);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) LogMissingComponent();
    return component;
}

}  // namespace KVKit
