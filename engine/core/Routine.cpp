/*
 * Logs exceptions that escape a routine and forwards the awaiters' suspensions to the current
 * Runtime, which must exist whenever a routine suspends.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception being handled to learn its type; afterwards the coroutine goes on
        // to its final suspend point.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("[Routine] ended by an exception: ") + e.what());
    } catch (...) {
        Debug::LogException("[Routine] ended by an unknown exception");
    }
}

namespace Detail {

void SuspendFor(RoutineState& state, RoutineWait wait, double seconds, std::function<bool()> condition) {
    Runtime::Current()->SuspendFor(state, wait, seconds, std::move(condition));
}

void SuspendForChild(RoutineState& state, std::coroutine_handle<> child) {
    Runtime::Current()->SuspendForChild(state, child);
}

}  // namespace Detail
}  // namespace Engine
