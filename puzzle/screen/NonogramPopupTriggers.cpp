/*
 * Adds one to the rating condition for each finish that earned a star. The trigger service is
 * looked up at every signal, so it may be registered after this component wakes.
 */
#include "puzzle/screen/NonogramPopupTriggers.h"

#include "nonogram/signals/NonogramFinishedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/triggers/IGameTriggersService.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void NonogramPopupTriggers::Awake() {
    auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
    if (!dispatcher) return;
    // The component holds the subscription, so counting ends when it is destroyed.
    finished_ = dispatcher->AddScopedListener<NonogramFinishedSignal>([](const NonogramFinishedSignal* signal) {
        if (!signal || !signal->GotStar) return;
        if (auto triggers = GameServices::GetService<GameTriggers::IGameTriggersService>())
            triggers->IncrementConditionCurrentProgress(RatingStarCountCondition, 1);
    });
}

}  // namespace Quintara::Nonogram
