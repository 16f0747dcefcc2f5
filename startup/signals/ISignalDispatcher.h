#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Subscription.h"
#include "framework/errors/ArgumentNullException.h"
#include "startup/signals/Signal.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::GameSignals {

// A listener of signal type T. The argument is null when the signal was sent through the
// type-only Dispatch<T>().
template <class T>
using SignalDelegate = std::function<void(const T*)>;

// The wrapper stored per registration: takes the base signal and calls the typed listener.
using SignalWrapper = std::function<void(const Signal*)>;

// The typed event bus. A signal reaches the listeners registered for its exact run-time
// type, in registration order. Registering the same token again for a type changes
// nothing; a listener removed during a dispatch is not called later in it, and one added
// during a dispatch of its type is called in that same dispatch. Main thread only.
class ISignalDispatcher {
public:
    virtual ~ISignalDispatcher() = default;

    // An empty listener throws ArgumentNullException.
    template <class T>
    void AddListener(SignalListenerToken token, SignalDelegate<T> listener) {
        static_assert(std::is_base_of_v<Signal, T>, "T must derive from Signal");
        if (!listener) {
            throw KVKit::ArgumentNullException("listener");
        }
        AddListener(std::type_index(typeid(T)), token, [listener = std::move(listener)](const Signal* signal) {
            // Only signals of exactly T reach this wrapper, so the cast is exact.
            listener(static_cast<const T*>(signal));
        });
    }

    template <class T>
    void RemoveListener(SignalListenerToken token) {
        RemoveListener(std::type_index(typeid(T)), token);
    }

    // Registers the listener under a token of its own for as long as the returned subscription
    // is held. The subscription may outlive the dispatcher; ending it after Clear or Dispose
    // does nothing. An empty listener throws ArgumentNullException.
    template <class T>
    [[nodiscard]] Engine::Subscription AddScopedListener(SignalDelegate<T> listener) {
        const SignalListenerToken token = SignalListenerToken::New();
        AddListener<T>(token, std::move(listener));
        return Engine::Subscription([this, alive = std::weak_ptr<const bool>(alive_), token] {
            if (!alive.expired()) RemoveListener<T>(token);
        });
    }

    // Delivers the signal to the listeners of its exact run-time type.
    void Dispatch(const Signal& signal) { Dispatch(std::type_index(typeid(signal)), &signal); }

    // Delivers an absent signal to the listeners of T.
    template <class T>
    void Dispatch() {
        static_assert(std::is_base_of_v<Signal, T>, "T must derive from Signal");
        Dispatch(std::type_index(typeid(T)), nullptr);
    }

    // Forgets every listener.
    virtual void Clear() = 0;
    virtual void Dispose() = 0;

protected:
    virtual void AddListener(std::type_index type, SignalListenerToken token, SignalWrapper wrapper) = 0;
    virtual void RemoveListener(std::type_index type, SignalListenerToken token) = 0;
    virtual void Dispatch(std::type_index type, const Signal* signal) = 0;

private:
    // Expires with the dispatcher, so its scoped subscriptions know not to reach it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace Quintara::GameSignals
