/*
 * Hands a star-count reader to ComputedCondition, which calls it on each progress read and throws
 * the given message when progress is set.
 */
#pragma once
#include <functional>

#include "startup/triggers/ComputedCondition.h"

namespace Quintara::GameTriggers {

// The classic campaign's star count.
class ClassicStarsCondition : public ComputedCondition {
public:
    explicit ClassicStarsCondition(std::function<int()> classicStars)
        : ComputedCondition(std::move(classicStars), "Trying to set ClassicStarsCondition currentProgress") {}
};

}  // namespace Quintara::GameTriggers
