#pragma once

namespace Quintara::SceneManagement {

// A full-screen invisible layer that swallows touches while locked. Counted: every holder (a
// popup, a powerup run, a transition) releases only its own lock, and touch comes back when the
// last one is released. A release without a lock is logged and ignored.
class ITouchLocker {
public:
    virtual ~ITouchLocker() = default;
    virtual void LockTouch() = 0;
    virtual void ReleaseTouch() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::SceneManagement
