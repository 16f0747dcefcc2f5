#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "startup/scenes/ITouchLocker.h"

namespace Quintara::SceneManagement {

// An invisible full-screen canvas above every other one, kept across scene loads, that catches
// every pointer while at least one lock is held.
class TouchLocker : public ITouchLocker {
public:
    static inline const std::string bundleName = "touch-lock";
    static inline const std::string assetPath = "TouchLockCanvas";

    // Instantiates the "TouchLockCanvas" template (registering the built-in one when none is
    // registered), keeps it across scene loads and deactivates it. Needs a running frame loop.
    TouchLocker();

    void LockTouch() override;
    void ReleaseTouch() override;
    // Destroys the canvas.
    void Dispose() override;

    bool IsLocked() const;
    int Locks() const { return locks_; }
    Engine::GameObject* Canvas() const { return touchLocker.Get(); }

    // The built-in template: a top-most canvas with one transparent image stretched over it.
    static void BuildTouchLockCanvas(Engine::GameObject& root);

private:
    Engine::Ref<Engine::GameObject> touchLocker;
    int locks_ = 0;
};

}  // namespace Quintara::SceneManagement
