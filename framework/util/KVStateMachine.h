#pragma once
#include <map>
#include <string>

#include "framework/util/State.h"

namespace KVKit {

// A small machine of named states; a concrete machine fills `states` and picks its first state
// in Initialize.
class KVStateMachine {
public:
    virtual ~KVStateMachine() = default;
    virtual void Initialize() = 0;

    State* currentState() const { return currentState_; }
    const std::string& currentStateName() const { return currentStateName_; }

    // Whether the current state is the very state stored under name (std::out_of_range for a
    // name that is not in `states`).
    bool IsCurrentState(const std::string& name) const;
    // Follows the current state's transition: OnStop of the old state, then OnStart of the new
    // one. A transition the current state does not list changes nothing.
    void TransitionState(const std::string& transition);

protected:
    std::map<std::string, State> states;
    State* currentState_ = nullptr;
    std::string currentStateName_;
};

}  // namespace KVKit
