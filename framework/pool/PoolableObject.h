#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

namespace KVKit {

// Marks an instance as belonging to a pool and remembers its layout when it was made, to
// restore it each time the instance leaves the pool.
class PoolableObject : public Engine::Behaviour {
public:
    std::size_t hash = 0;  // the pool key: the hash of the template's name
    bool activeInstance = true;
    Engine::Vector2 defaultPosition;  // anchored position when made
    Engine::Vector2 defaultScale{1.0f, 1.0f};
    std::function<void()> OnRecycle;
    std::function<void()> OnStore;

    // Captures the defaults from the object it sits on.
    void CaptureDefaults();

    // Out of the pool: active, without parent, defaults restored.
    virtual void Recycle();
    // Out of the pool under parent (the stand-in has no world space, so worldPositionStays only
    // names the caller's intent).
    virtual void Recycle(Engine::GameObject* parent, bool worldPositionStays);
    // Into the pool: detached, kept across scene loads, inactive.
    virtual void Store();
};

}  // namespace KVKit
