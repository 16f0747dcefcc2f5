#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace Engine {

// Named templates: builder functions that fill a fresh object with components and children.
class Prefabs {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Registers (or replaces) the template `name`.
    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    static void Unregister(std::string_view name);
    static void Clear();
};

// Builds the template `prefabName` as a new object named after it under `parent` (null: a root of
// the active scene). Awake and OnEnable of what the builder adds run once the builder is done.
// An unknown name is logged and yields null.
GameObject* Instantiate(std::string_view prefabName, GameObject* parent = nullptr);

// As above, returning the root's component T (null when absent).
template <class T>
T* Instantiate(std::string_view prefabName, GameObject* parent = nullptr) {
    GameObject* root = Instantiate(prefabName, parent);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace Engine
