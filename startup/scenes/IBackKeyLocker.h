#pragma once

namespace Quintara::SceneManagement {

// A counted lock of the device back key: handling is off while any push is not yet popped.
class IBackKeyLocker {
public:
    virtual ~IBackKeyLocker() = default;
    virtual void PushLock() = 0;
    virtual void PopLock() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::SceneManagement
