#pragma once
#include <functional>
#include <memory>

#include "framework/time/ITimer.h"

namespace KVKit {

// Hands out paused timers that repeat every timeInSeconds once started.
class ITimerFactory {
public:
    virtual ~ITimerFactory() = default;
    virtual std::shared_ptr<ITimer> CreateTimer(float timeInSeconds, std::function<void()> callback) = 0;
};

}  // namespace KVKit
