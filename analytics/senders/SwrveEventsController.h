#pragma once
#include <cstddef>
#include <map>
#include <memory>

namespace Quintara::Analytics {

class ISwrveClient;

// One reaction to the engagement client's messages, registered with the events controller.
class SwrveEventListener {
public:
    virtual ~SwrveEventListener() = default;
    ISwrveClient* swrveClient = nullptr;
    virtual void OnRegister() = 0;
    virtual void OnDeregister() = 0;
};

// The registered listeners, one per listener type: registering a second of a type replaces the
// first (which is deregistered then, so it stops listening).
class SwrveEventsController {
public:
    SwrveEventsController() = default;
    SwrveEventsController(const SwrveEventsController&) = delete;
    SwrveEventsController& operator=(const SwrveEventsController&) = delete;
    ~SwrveEventsController() { Dispose(); }

    void Register(std::shared_ptr<SwrveEventListener> swrveEvent);
    void Dispose();
    static const std::map<std::size_t, std::shared_ptr<SwrveEventListener>>& RegisteredEvents() {
        return registeredEvents;
    }
    // Forgets every listener without telling it (tests).
    static void ResetForTesting() { registeredEvents.clear(); }

private:
    static inline std::map<std::size_t, std::shared_ptr<SwrveEventListener>> registeredEvents;
};

}  // namespace Quintara::Analytics
