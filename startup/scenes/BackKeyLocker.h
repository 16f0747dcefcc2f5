#pragma once
#include "startup/scenes/IBackKeyLocker.h"

namespace Quintara::SceneManagement {

// Switches the framework's back-key handling off at the first push and on again when the last
// push is popped. The count never goes below zero: a pop without a push is ignored.
class BackKeyLocker : public IBackKeyLocker {
public:
    void PushLock() override;
    void PopLock() override;
    // Turns the handling on; the count is kept.
    void Dispose() override;

    int Locks() const { return locks; }

private:
    int locks = 0;
};

}  // namespace Quintara::SceneManagement
