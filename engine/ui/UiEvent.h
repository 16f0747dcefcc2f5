#pragma once
#include <cstddef>
#include <utility>

#include "engine/core/Listeners.h"

namespace Engine {

// An event of a UI element (a button's click): listeners run in the order they subscribed.
// A listener that unsubscribes itself or others while the event runs is safe; one added during a
// run is first called on the next one. Keep the subscription Subscribe returns for as long as the
// listener should run.
template <class... Args>
class UiEvent : public Listeners<Args...> {
public:
    using typename Listeners<Args...>::Listener;

    // A listener for the life of the event (the owner wires its own parts).
    void AddPermanentListener(Listener listener) { this->AddPermanent(std::move(listener)); }
    void RemoveAllListeners() { this->Clear(); }
    std::size_t ListenerCount() const { return this->Count(); }
};

}  // namespace Engine
