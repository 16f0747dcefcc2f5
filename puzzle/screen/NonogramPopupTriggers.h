#pragma once
#include "engine/core/Behaviour.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::Nonogram {

// Counts each starred finish towards the rating trigger's condition.
class NonogramPopupTriggers : public Engine::Behaviour {
public:
    static constexpr const char* RatingStarCountCondition = "RatingStarCountSinceLastSeen";

    void CheckTriggers() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameSignals::SignalListenerToken token_ = GameSignals::SignalListenerToken::New();
};

}  // namespace Quintara::Nonogram
