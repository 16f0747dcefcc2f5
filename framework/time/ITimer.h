#pragma once

namespace KVKit {

// A restartable timer for framework modules.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual bool IsActive() const = 0;
    virtual void Start() = 0;
    virtual void Reset() = 0;
    virtual void Stop() = 0;
};

}  // namespace KVKit
