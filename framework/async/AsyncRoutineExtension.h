/*
 * Declares the call that runs AsyncSteps as a routine hosted by a behaviour.
 */
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "framework/async/AsyncRoutine.h"

namespace KVKit {

// Starts background-capable routines on a behaviour.
class AsyncRoutineExtension {
public:
    // A non-null task receives the shared routine, for Cancel, State or Exception.
    static Engine::RoutineHandle StartRoutineAsync(Engine::Behaviour& behaviour, AsyncSteps routine,
                                                   std::shared_ptr<AsyncRoutine>* task = nullptr);
};

}  // namespace KVKit
