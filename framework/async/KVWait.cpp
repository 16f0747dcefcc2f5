/*
 * Starts a wait's routine on its host and clears the handle when the host is gone or the wait
 * stops.
 */
#include "framework/async/KVWait.h"

namespace KVKit {

bool KVWait::StartOnHost() {
    if (auto* host = host_.Get())
        routine_ = host->StartRoutine(WaitAndDo());
    else
        routine_ = {};
    return routine_.IsRunning();
}

void KVWait::StopOnHost() {
    if (auto* host = host_.Get()) host->StopRoutine(routine_);
    routine_ = {};
}

}  // namespace KVKit
