#pragma once

namespace Quintara::SceneManagement {

// A full-screen invisible layer that swallows touches while locked. Not counted: one release
// undoes any number of locks.
class ITouchLocker {
public:
    virtual ~ITouchLocker() = default;
    virtual void LockTouch() = 0;
    virtual void ReleaseTouch() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::SceneManagement
