#pragma once
#include <memory>
#include <string>

#include "analytics/senders/SwrveEventsController.h"
#include "economy/store/IIAPManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace Quintara::Engagement {

// Turns an engagement message's button "iap=<VIP lifetime offer>" into the offer's store purchase.
// While a message is shown a full-screen touch lock covers the game, and only then are the
// message's custom actions heard.
class VipLifetimeOfferSwrveEventListener : public Analytics::SwrveEventListener {
public:
    // Seconds the loading locker waits for the store's answer.
    static constexpr float PurchaseTimeOut = 20.0f;

    // A new listener, as the engagement client's listener factory.
    static std::shared_ptr<Analytics::SwrveEventListener> Create();

    void OnRegister() override;
    // Stops hearing the client and takes the lock away, so a message still shown cannot keep the
    // game locked once nobody hears its dismissal.
    void OnDeregister() override;

    void OnInAppMessageShow(const std::string& messageFormat);
    void OnInAppMessageDismiss(const std::string& messageFormat);
    void OnCustomAction(const std::string& customAction);
    // The store's answer. Needs nothing of the listener: a purchase that succeeds after the
    // listener is gone still reaches the VIP service.
    static void OnPurchaseProcessed(bool succeeded, const std::string& productId, const std::string& recipe,
                                    Economy::IAPFailureReason failureReason);

    Engine::Ref<Engine::GameObject> overlayLockCanvas;

private:
    void DestroyOverlay();

    Engine::Subscription messageShown_;
    Engine::Subscription messageDismissed_;
    Engine::Subscription customActions_;
};

}  // namespace Quintara::Engagement
