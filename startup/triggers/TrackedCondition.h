#pragma once
#include "startup/triggers/TriggerCondition.h"

namespace Quintara::GameTriggers {

// A counter kept by the condition itself; every change of it is written to the stored row, and
// setup reads it back from there.
class TrackedCondition : public TriggerCondition {
public:
    int CurrentProgress() const override { return currentProgress; }
    void SetCurrentProgress(int value) override {
        currentProgress = value;
        PersistCondition();
    }
    void Setup(std::shared_ptr<TriggerConditionStore> store, const RemoteValueReader& remote) override {
        TriggerCondition::Setup(std::move(store), remote);
        currentProgress = dao.currentProgress;
    }
    using TriggerCondition::Setup;
};

}  // namespace Quintara::GameTriggers
