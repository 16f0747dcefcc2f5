#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "analytics/senders/ISwrveClient.h"
#include "analytics/senders/SwrveEventsController.h"
#include "analytics/senders/SwrveListeners.h"
#include "engine/core/Behaviour.h"

namespace Platform {
class IEngagementSdk;
}

namespace Quintara::Analytics {

// The engagement client: a scene behaviour that starts the engagement SDK when its object wakes
// and keeps its object across scenes. The service's key is the setting the build configuration
// names, its app id a number of the build configuration; without either the SDK is not started,
// one warning says so, and the client is not offered to the game.
class SwrveClient : public Engine::Behaviour, public ISwrveClient {
public:
    static constexpr const char* ANALYTICS_NAME = "Swrve";
    using Registration = std::function<void(SwrveClient&)>;
    using ListenerFactory = std::function<std::shared_ptr<SwrveEventListener>()>;

    // The engagement SDK (the platform's own unless replaced; null restores it).
    static std::shared_ptr<Platform::IEngagementSdk> Sdk();
    static void UseSdk(std::shared_ptr<Platform::IEngagementSdk> sdk);
    // How a started client is offered to the game (the game registers it as ISwrveClient).
    static void SetRegistration(Registration registration);
    // The listeners StartEventsListeners registers, added by the layers that own them.
    static void AddListenerFactory(ListenerFactory factory);
    static void ResetForTesting();

    SwrveCustomButtonListener* CustomButtonListener() override { return customButtonListener_.get(); }
    SwrveInAppMessageListener* InAppMessageListener() override { return inAppMessageListener_.get(); }
    bool IsInitialized() override;
    void StartEventsListeners() override;
    void Dispose();

    SwrveEventsController* EventsController() { return eventsController.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Registration& RegistrationSlot();
    static std::vector<ListenerFactory>& Factories();

    std::shared_ptr<Platform::IEngagementSdk> swrveComponent;
    std::unique_ptr<SwrveEventsController> eventsController;
    std::unique_ptr<SwrveCustomButtonListener> customButtonListener_;
    std::unique_ptr<SwrveInAppMessageListener> inAppMessageListener_;
    bool warned_ = false;
};

}  // namespace Quintara::Analytics
