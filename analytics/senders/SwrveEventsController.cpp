#include "analytics/senders/SwrveEventsController.h"

#include <typeinfo>

namespace Quintara::Analytics {

void SwrveEventsController::Register(std::shared_ptr<SwrveEventListener> swrveEvent) {
    if (!swrveEvent) return;
    const std::size_t key = typeid(*swrveEvent).hash_code();
    auto& slot = registeredEvents[key];
    // The one replaced stops listening, or it would go on reacting beside the new one.
    if (slot && slot != swrveEvent) slot->OnDeregister();
    slot = swrveEvent;
    swrveEvent->OnRegister();
}

void SwrveEventsController::Dispose() {
    auto listeners = std::move(registeredEvents);
    registeredEvents.clear();
    for (auto& [key, listener] : listeners)
        if (listener) listener->OnDeregister();
}

}  // namespace Quintara::Analytics
