/*
 * Blocks pointer input with one invisible canvas and a count of holders. The constructor creates
 * the canvas inactive and keeps it across scene loads. LockTouch and ReleaseTouch must be paired,
 * because the canvas is switched off only when the count is back at zero. The methods check the
 * canvas before using it, since it may never have been created or may already be destroyed.
 */
#include "startup/scenes/TouchLocker.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Quintara::SceneManagement {

void TouchLocker::BuildTouchLockCanvas(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = std::numeric_limits<short>::max();
    Engine::GameObject* blocker = Engine::GameObject::Create("Blocker", &root);
    blocker->rectTransform.anchorMin = {0.0f, 0.0f};
    blocker->rectTransform.anchorMax = {1.0f, 1.0f};
    blocker->rectTransform.sizeDelta = {0.0f, 0.0f};
    auto* image = blocker->AddComponent<Engine::Image>();
    // Zero alpha hides the image, while raycastTarget keeps it in the way of pointers.
    image->color = Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    image->raycastTarget = true;
}

TouchLocker::TouchLocker() {
    if (!Engine::Prefabs::Has(assetPath)) Engine::Prefabs::Register(assetPath, &TouchLocker::BuildTouchLockCanvas);
    Engine::GameObject* canvas = Engine::Instantiate(assetPath);
    // Without a canvas the locks are still counted, but IsLocked stays false.
    if (!canvas) return;
    Engine::DontDestroyOnLoad(canvas);
    canvas->SetActive(false);
    touchLocker = canvas;
}

void TouchLocker::LockTouch() {
    ++locks_;
    if (auto* canvas = touchLocker.Get()) canvas->SetActive(true);
}

void TouchLocker::ReleaseTouch() {
    if (locks_ == 0) {
        // An unmatched release must not take away a lock another holder takes later.
        Engine::Debug::LogWarning("[TouchLocker] ReleaseTouch without a matching LockTouch ignored.");
        return;
    }
    // With two holders the first release takes the count from 2 to 1 and the canvas stays on.
    if (--locks_ > 0) return;
    if (auto* canvas = touchLocker.Get()) canvas->SetActive(false);
}

bool TouchLocker::IsLocked() const {
    auto* canvas = touchLocker.Get();
    return locks_ > 0 && canvas && canvas->activeSelf();
}

void TouchLocker::Dispose() {
    if (auto* canvas = touchLocker.Get()) Engine::Destroy(canvas);
    touchLocker.Reset();
    locks_ = 0;
}

}  // namespace Quintara::SceneManagement
