#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// A weak handle to a game object or component. It turns empty when its object is destroyed
// (at the end of the frame in which Destroy was asked for), so code that outlives an object
// (routines, callbacks, tweens) reads null instead of a dangling pointer. Copying is cheap.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) life_ = static_cast<const Object*>(object)->Life();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : object_(other.Get()) {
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
