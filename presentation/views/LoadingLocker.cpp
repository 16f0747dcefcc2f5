/*
 * Keeps one touch-blocking cover for the whole game and shows or hides it on request. Instantiate
 * builds the template, Awake records the instance, and the static calls reach it through that
 * record. Showing and hiding both go through showRoutine, the handle of the pending time-out, so
 * at most one wait is remembered.
 */
#include "presentation/views/LoadingLocker.h"

#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiStyle.h"

namespace Quintara::UI {

namespace {

// The one instance; turns empty when its object is destroyed.
Engine::Ref<LoadingLocker>& TheInstance() {
    static Engine::Ref<LoadingLocker> instance;
    return instance;
}

}  // namespace

void LoadingLocker::BuildTemplate(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    auto* coverObject = Engine::GameObject::Create("Cover", &root);
    // Anchors at opposite corners with a zero size delta make the cover follow the root's size.
    coverObject->rectTransform.anchorMin = {0.0f, 0.0f};
    coverObject->rectTransform.anchorMax = {1.0f, 1.0f};
    coverObject->rectTransform.sizeDelta = {0.0f, 0.0f};
    auto* image = coverObject->AddComponent<Engine::Image>();
    image->color = Art::UiStyle::Overlay;
    image->raycastTarget = true;
    root.AddComponent<LoadingLocker>()->cover = Engine::Ref<Engine::GameObject>(coverObject);
}

LoadingLocker* LoadingLocker::Instantiate() {
    // A template already registered under this name is kept, so another look can be supplied
    // beforehand.
    if (!Engine::Prefabs::Has(assetPath)) Engine::Prefabs::Register(assetPath, &LoadingLocker::BuildTemplate);
    return Engine::Instantiate<LoadingLocker>(assetPath);
}

LoadingLocker* LoadingLocker::Instance() { return TheInstance().Get(); }

bool LoadingLocker::IsShown() {
    auto* locker = Instance();
    return locker && locker->cover && locker->cover->activeSelf();
}

void LoadingLocker::Show(bool useTimeout, float timeOut) {
    if (auto* locker = Instance()) locker->ShowCover(useTimeout, timeOut);
}

void LoadingLocker::Hide() {
    if (auto* locker = Instance()) locker->HideCover();
}

void LoadingLocker::Awake() {
    auto& instance = TheInstance();
    if (instance && instance.Get() != this) {
        // A second locker (a template built twice) would leave the first one's cover to no one.
        Engine::Debug::LogWarning("[LoadingLocker] An instance already exists; the new one is destroyed.");
        Engine::Destroy(gameObject());
        return;
    }
    instance = Engine::Ref<LoadingLocker>(this);
    Engine::DontDestroyOnLoad(gameObject());
    HideCover();
}

void LoadingLocker::OnDestroy() {
    // A duplicate that Awake destroyed ends here too; without the check it would clear the
    // reference to the first locker.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void LoadingLocker::ShowCover(bool useTimeout, float timeOut) {
    if (auto* coverObject = cover.Get()) coverObject->SetActive(true);
    // The old wait is stopped before a new one starts; otherwise an earlier, shorter time-out
    // would hide the cover during the later wait.
    StopRoutine(showRoutine);
    showRoutine = {};
    if (useTimeout) showRoutine = StartRoutine(TimeOut(timeOut));
}

void LoadingLocker::HideCover() {
    if (auto* coverObject = cover.Get()) coverObject->SetActive(false);
    StopRoutine(showRoutine);
    showRoutine = {};
}

Engine::Routine LoadingLocker::TimeOut(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // The handle is dropped first, so that HideCover does not stop the very routine it is being
    // called from.
    showRoutine = {};
    HideCover();
}

}  // namespace Quintara::UI
