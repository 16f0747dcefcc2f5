#include "engine/assets/DeferredWork.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace Engine::Detail {

void RunUntilDone(std::function<bool(bool mustFinish)> step) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        step(true);
        return;
    }
    auto token = std::make_shared<int>(0);
    *token = runtime->AddPollHook([runtime, token, step = std::move(step)] {
        if (*token != 0 && step(false)) {
            runtime->RemoveHook(*token);
            *token = 0;
        }
    });
    // The next frame need not sit out the rest of the frame budget to take the first step.
    runtime->Waker()->Wake();
}

}  // namespace Engine::Detail
