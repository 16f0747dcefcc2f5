#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

namespace Engine {

class Scene;

// A node of a scene: a name, an active flag, a parent and ordered children (the order is the
// drawing order of UI), a rect transform and components. Root objects belong to a scene and
// children to their parent; every object is freed by the frame loop, never by its user.
class GameObject final : public Object {
public:
    std::string name;
    RectTransform rectTransform;

    // Makes a new active object under `parent`, or as a root of the scene being built (inside a
    // scene or template builder) or else of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    // Moves this object under `newParent` (null: a root of its scene), as the last child.
    // Refuses (logged) to move an object under itself or one of its descendants.
    void SetParent(GameObject* newParent);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // The first direct child of that name, or null.
    GameObject* FindChild(std::string_view childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Scene* scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }

    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, and differs between any two objects, so
    // that a walk may keep what it learnt of an object's components while this stays the same.
    std::uint64_t ComponentsVersion() const { return componentsVersion_; }
    // Changes whenever a child is added, removed or moved, turns active or inactive, or is asked
    // to be destroyed, and differs between any two objects: a walk may keep the list of the
    // children it visits while this stays the same.
    std::uint64_t ChildrenVersion() const { return childrenVersion_; }

private:
    friend class Runtime;
    friend class Scene;
    explicit GameObject(std::string objectName);
    void Attach(std::unique_ptr<Component> component);
    void ComponentsChanged();
    void ChildrenChanged();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t componentsVersion_ = 0;
    std::uint64_t childrenVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace Engine
