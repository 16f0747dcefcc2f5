#pragma once
#include <functional>

#include "startup/triggers/ComputedCondition.h"

namespace Quintara::GameTriggers {

// 1 once any in-app product was bought, else 0.
class MadeIAPCondition : public ComputedCondition {
public:
    explicit MadeIAPCondition(std::function<int()> madeIAP)
        : ComputedCondition(std::move(madeIAP), "Trying to set MadeIAPPurchaseCondition currentProgress") {}
};

}  // namespace Quintara::GameTriggers
