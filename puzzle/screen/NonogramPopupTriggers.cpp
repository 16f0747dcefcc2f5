#include "puzzle/screen/NonogramPopupTriggers.h"

#include "puzzle/signals/NonogramFinishedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/triggers/IGameTriggersService.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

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
