/*
 * Keeps isInteractable in step with the scroller: off during a drag, on again after release. The
 * listener works out the value at once but leaves the write to the main loop when a dispatcher
 * exists. The subscription is cleared on destroy because its callback captures a bare this.
 */
#include "screens/special/SpecialCampaignBlock.h"

#include "engine/core/Ref.h"
#include "framework/async/MainLoopDispatcher.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Special {

void SpecialCampaignBlock::Awake() {
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        stateSubscription_ = dispatcher->AddScopedListener<ScrollerStateChangedSignal>(
            [this](const ScrollerStateChangedSignal* signal) { OnScrollerStateChanged(signal); });
}

void SpecialCampaignBlock::OnDestroy() { stateSubscription_ = {}; }

void SpecialCampaignBlock::OnScrollerStateChanged(const ScrollerStateChangedSignal* signal) {
    // A null signal counts as released.
    const bool released = !signal || signal->State == ScrollerStateName::Released;
    if (!KVKit::MainLoopDispatcher::Exists()) {
        isInteractable = released;
        return;
    }
    // The queued call can outlive the block, so it checks a Ref before writing.
    Engine::Ref<SpecialCampaignBlock> self(this);
    KVKit::MainLoopDispatcher::Enqueue([self, released] {
        if (auto* block = self.Get()) block->isInteractable = released;
    });
}

}  // namespace Quintara::Special
