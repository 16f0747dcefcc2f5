/*
 * Adds one to the rating star condition whenever a nonogram finishes with a star, listening from
 * Awake until OnDestroy.
 */
#include "puzzle/NonogramPopupTriggers.h"

#include "puzzle/NonogramFinishedSignal.h"
#include "startup/GameServices.h"
#include "startup/IGameTriggersService.h"
#include "startup/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

// Without a dispatcher at this moment nothing is counted later either. The triggers service is
// looked up at each signal, so it may be registered afterwards.
void NonogramPopupTriggers::Awake() {
    auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
    if (!dispatcher) return;
    dispatcher->AddListener<NonogramFinishedSignal>(token_, [](const NonogramFinishedSignal* signal) {
        if (!signal || !signal->GotStar) return;
        if (auto triggers = GameServices::GetService<GameTriggers::IGameTriggersService>())
            triggers->IncrementConditionCurrentProgress(RatingStarCountCondition, 1);
    });
}

void NonogramPopupTriggers::OnDestroy() {
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->RemoveListener<NonogramFinishedSignal>(token_);
}

}  // namespace Quintara::Nonogram
