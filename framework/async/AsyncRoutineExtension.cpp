/*
 * Wraps the steps in a shared AsyncRoutine and starts its driver on the behaviour.
 */
#include "framework/async/AsyncRoutineExtension.h"

namespace KVKit {

Engine::RoutineHandle AsyncRoutineExtension::StartRoutineAsync(Engine::Behaviour& behaviour, AsyncSteps routine,
                                                               std::shared_ptr<AsyncRoutine>* task) {
    auto asyncRoutine = std::make_shared<AsyncRoutine>(std::move(routine));
    // Filled before the start, so the caller's pointer is set before any step runs.
    if (task) *task = asyncRoutine;
    return behaviour.StartRoutine(AsyncRoutine::Drive(asyncRoutine));
}

}  // namespace KVKit
