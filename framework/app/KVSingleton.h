#pragma once
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/InvalidOperationException.h"

namespace KVKit {

namespace SingletonDetail {
// Keeps the object across scene loads through the instance manager.
void KeepAcrossLoads(Engine::GameObject* object);
}  // namespace SingletonDetail

// The base of behaviours that exist once for the whole app and survive scene loads. The first
// one to wake is the instance; a later copy destroys its own object when it wakes. The
// registration is a weak handle, so it empties when the instance is destroyed.
template <class T>
class KVSingleton : public Engine::Behaviour {
public:
    // The registered instance, created first when there is none.
    static T& Instance() {
        if (!instance) Init();
        return *instance.Get();
    }
    static bool HasInstance() { return static_cast<bool>(instance); }

    // Creates the instance on a new object named after T; a second call while it exists is an
    // InvalidOperationException.
    static void Init() {
        if (instance) throw InvalidOperationException("A singleton must be initialized only once");
        auto* object = Engine::GameObject::Create(ExceptionText::ShortTypeName(typeid(T)));
        object->AddComponent<T>();
    }

protected:
    void Awake() final {
        if (instance) {
            if (instance.Get() != this) Engine::Destroy(gameObject());
            return;
        }
        SingletonDetail::KeepAcrossLoads(gameObject());
        instance = Engine::Ref<T>(static_cast<T*>(this));
        SingletonAwake();
    }
    // The wake step of the instance itself (not of a copy that removes itself).
    virtual void SingletonAwake() {}

private:
    static inline Engine::Ref<T> instance;
};

}  // namespace KVKit
