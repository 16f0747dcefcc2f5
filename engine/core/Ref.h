#pragma once
#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace Engine {

// A weak handle to a game object or component, seen as T: its own type, a base, or an interface
// it implements (a scene's view seen through the port its controller drives). It turns empty
// when its object is destroyed (at the end of the frame in which Destroy was asked for), so code
// that outlives an object (routines, callbacks, tweens) reads null instead of a dangling pointer.
// Copying is cheap.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U* object) : object_(object) {
        if (object) life_ = static_cast<const Object*>(object)->Life();
    }
    template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U& object) : Ref(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : object_(other.Get()) {
        if (object_) life_ = other.life_;
    }

    // The object, or null when it was never set or has been destroyed.
    T* Get() const { return (life_ && life_->object) ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        life_.reset();
        object_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectLife> life_;
    T* object_ = nullptr;
};

}  // namespace Engine
