#pragma once

namespace Quintara::GameTriggers {

// How a condition compares its current progress with its target progress.
enum class ConditionType {
    Equals = 0,
    LessThan = 1,
    LessOrEquals = 2,
    GreaterThan = 3,
    GreaterOrEquals = 4,
    Different = 5,
    MultipleOf = 6
};

}  // namespace Quintara::GameTriggers
