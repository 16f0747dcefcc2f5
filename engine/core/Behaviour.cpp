/*
 * Forwards a behaviour's deletion, enabling and routines to the current Runtime. Without one,
 * there is nobody to notify or stop routines, but StartRoutine throws.
 */
#include "engine/core/Behaviour.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Behaviour::~Behaviour() {
    if (Runtime* runtime = Runtime::Current()) runtime->OnBehaviourDeleted(*this);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the runtime is told, so it sees the new value.
    enabled_ = value;
    if (Runtime* runtime = Runtime::Current()) runtime->OnEnabledChanged(*this);
}

// Returns a stored flag that SetEnabled does not change itself.
bool Behaviour::IsActiveAndEnabled() const { return live_; }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Behaviour::StartRoutine: no frame loop exists");
    return runtime->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (Runtime* runtime = Runtime::Current()) runtime->StopRoutine(*this, handle);
}

void Behaviour::StopAllRoutines() {
    if (Runtime* runtime = Runtime::Current()) runtime->StopAllRoutines(*this);
}

}  // namespace Engine
