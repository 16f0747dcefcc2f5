#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace KVKit {

// Notices, once per frame after the per-frame updates, when the screen size (by a pixel or more)
// or the safe area changed, or an announcement was forced, and announces it through
// KVApp::OnScreenSizeChanged. The first frame always announces. One exists for the app.
class KVScreenResizeWatcher : public Engine::Behaviour {
public:
    // The registered watcher, or null.
    static KVScreenResizeWatcher* Current();
    // The registered watcher, or a new one on a persistent object named after the class.
    static KVScreenResizeWatcher& CreateIfMissing();

    Engine::Vector2 currentScreenSize;
    Engine::Rect currentSafeArea;
    bool ForceScreenResize = true;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
};

}  // namespace KVKit
