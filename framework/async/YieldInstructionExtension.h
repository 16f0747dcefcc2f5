#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "framework/async/ConditionalAwaiter.h"

namespace KVKit::AsyncTools {

// Makes an engine operation that reports its own completion awaitable in a task: polled every
// 100 ms until it is done.
class YieldInstructionExtension {
public:
    template <Engine::DoneReporting T>
    static ConditionalAwaiter GetAwaiter(std::shared_ptr<T> instruction) {
        ConditionalAwaiter awaiter;
        awaiter.Run([instruction] { return !instruction || Engine::IsOperationDone(*instruction); },
                    CancellationToken::None(), 100);
        return awaiter;
    }
};

}  // namespace KVKit::AsyncTools
