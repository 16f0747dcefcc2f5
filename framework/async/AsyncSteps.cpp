/*
 * Resumes the body for one step and passes its error to the caller.
 */
#include "framework/async/AsyncSteps.h"

namespace KVKit {

bool AsyncSteps::Advance() {
    // Needs a coroutine that exists and has not reached its end.
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
}

}  // namespace KVKit
