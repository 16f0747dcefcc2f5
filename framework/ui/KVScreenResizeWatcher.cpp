/*
 * Polls the screen size and safe area late in each frame, compares them with the values last
 * announced and tells KVApp when they differ. The registered instance is shared through a static
 * reference.
 */
#include "framework/ui/KVScreenResizeWatcher.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Screen.h"
#include "framework/app/KVApp.h"

namespace KVKit {
namespace {

Engine::Ref<KVScreenResizeWatcher>& Registered() {
    static Engine::Ref<KVScreenResizeWatcher> registered;
    return registered;
}

bool SameRect(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

KVScreenResizeWatcher* KVScreenResizeWatcher::Current() { return Registered().Get(); }

KVScreenResizeWatcher& KVScreenResizeWatcher::CreateIfMissing() {
    if (auto* current = Current()) return *current;
    return KVApp::CreatePersistentBehaviour<KVScreenResizeWatcher>();
}

void KVScreenResizeWatcher::Awake() {
    // The first watcher to awake keeps the registration; a later one does not replace it.
    if (!Current()) Registered() = Engine::Ref<KVScreenResizeWatcher>(this);
}

void KVScreenResizeWatcher::OnDestroy() {
    // Only the registered watcher clears the reference, so destroying an extra one leaves it
    // intact.
    if (Registered().Get() == this) Registered().Reset();
}

void KVScreenResizeWatcher::LateUpdate() {
    const Engine::Vector2 size{static_cast<float>(Engine::Screen::width()),
                               static_cast<float>(Engine::Screen::height())};
    const Engine::Rect safeArea = Engine::Screen::safeArea();
    const bool changed = std::fabs(currentScreenSize.x - size.x) >= 1.0f ||
                         std::fabs(currentScreenSize.y - size.y) >= 1.0f || !SameRect(currentSafeArea, safeArea) ||
                         ForceScreenResize;
    if (!changed) return;
    // The flag and stored values are updated before announcing, so a listener that forces another
    // announcement has its request kept for a later check.
    ForceScreenResize = false;
    currentScreenSize = size;
    currentSafeArea = safeArea;
    KVApp::OnScreenSizeChanged();
}

}  // namespace KVKit
