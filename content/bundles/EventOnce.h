#pragma once
#include <functional>
#include <memory>

#include "framework/util/Event.h"

namespace Quintara::Content {

// Subscribes a handler that runs on the event's next raise only, then lets go of itself.
inline void SubscribeOnce(KVKit::Event<>& event, std::function<void()> handler) {
    auto token = std::make_shared<int>(0);
    *token = event.Subscribe([&event, token, handler = std::move(handler)] {
        event.Unsubscribe(*token);
        handler();
    });
}

}  // namespace Quintara::Content
