#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"
#include "screens/special/ScrollerStateChangedSignal.h"

namespace Quintara::Special {

// A card of the special map's strip: its place on the strip, and whether it takes taps (not
// while the strip is dragged). The package and offer cards derive from it.
class SpecialCampaignBlock : public Engine::Behaviour {
public:
    int Index = 0;

    void SetIndex(int index) { Index = index; }
    void SetInteractable(bool interactable) { isInteractable = interactable; }
    bool IsInteractable() const { return isInteractable; }

protected:
    void Awake() override;
    void Start() override {}
    void OnDestroy() override;
    // From the frame after a drag starts until the frame after it ends, the card refuses taps.
    void OnScrollerStateChanged(const ScrollerStateChangedSignal* signal);

    bool isInteractable = true;

private:
    Engine::Subscription stateSubscription_;
};

}  // namespace Quintara::Special
