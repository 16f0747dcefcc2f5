#pragma once
#include "engine/core/Object.h"

namespace Engine {

class GameObject;
struct RectTransform;

// Something attached to a game object. The object owns it; it lives until the object is
// destroyed or Destroy is asked for on the component itself.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    RectTransform& rectTransform() const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
};

}  // namespace Engine
