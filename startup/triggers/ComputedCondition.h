#pragma once
#include <functional>
#include <stdexcept>
#include <string>

#include "startup/triggers/TriggerCondition.h"

namespace Quintara::GameTriggers {

// A condition whose current progress is read live from elsewhere and cannot be set. A missing
// source reads as 0 (the service it reads is not registered).
class ComputedCondition : public TriggerCondition {
public:
    ComputedCondition(std::function<int()> source, std::string setError)
        : source_(std::move(source)), setError_(std::move(setError)) {}

    int CurrentProgress() const override { return source_ ? source_() : 0; }
    void SetCurrentProgress(int) override { throw std::logic_error(setError_); }

private:
    std::function<int()> source_;
    std::string setError_;
};

}  // namespace Quintara::GameTriggers
