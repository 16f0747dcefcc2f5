#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"

namespace Quintara::Nonogram {

// Counts each starred finish towards the rating trigger's condition.
class NonogramPopupTriggers : public Engine::Behaviour {
public:
    static constexpr const char* RatingStarCountCondition = "RatingStarCountSinceLastSeen";

    void CheckTriggers() {}

protected:
    void Awake() override;

private:
    Engine::Subscription finished_;
};

}  // namespace Quintara::Nonogram
