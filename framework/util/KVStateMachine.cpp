/*
 * Runs the transitions between named states, holding the current one as a pointer into the map.
 */
#include "framework/util/KVStateMachine.h"

namespace KVKit {

bool KVStateMachine::IsCurrentState(const std::string& name) const { return currentState_ == &states.at(name); }

void KVStateMachine::TransitionState(const std::string& transition) {
    if (!currentState_) return;
    auto it = currentState_->transitions.find(transition);
    if (it == currentState_->transitions.end() || it->second.empty()) return;
    auto next = states.find(it->second);
    if (next == states.end()) return;
    if (currentState_->OnStop) currentState_->OnStop();
    // Name and pointer change before OnStart runs, so a callback that asks for the current state
    // gets the new one.
    currentStateName_ = next->first;
    currentState_ = &next->second;
    if (currentState_->OnStart) currentState_->OnStart();
}

}  // namespace KVKit
