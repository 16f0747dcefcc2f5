/*
 * Runs a popup's life as two coroutines, one opening and one closing. Each takes a pair of locks,
 * fires its trigger and polls the animator once a frame until the target state is reached.
 * ClosePopup stops an unfinished opening before it starts the closing. Both share closing_,
 * locksHeld_ and backKeyHandle_, and OnDestroy uses the last two to undo what an interrupted
 * animation leaves behind.
 */
#include "screens/popups/PopupBaseGraphics.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "presentation/audio/IAudioGameService.h"
#include "startup/constants/GenericSounds.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"

namespace Quintara::Popups {

using ServiceLocator::GameServices;

void PopupBaseGraphics::Awake() {
    fadeAnimator = Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    // The hook runs before the opening starts, so a subclass can fetch its arguments and fill its
    // texts before the popup animates in.
    OnAwake();
    openRoutine_ = StartRoutine(FadeInAndOpenPopup());
    PlaySound(Constants::GenericSounds::PopupOpen);
}

void PopupBaseGraphics::OpenPopup() {
    if (closing_ || openRoutine_.IsRunning()) return;
    openRoutine_ = StartRoutine(FadeInAndOpenPopup());
}

void PopupBaseGraphics::ClosePopup(bool autoUnloadScene) {
    if (closing_) return;
    if (openRoutine_.IsRunning()) {
        // The open animation gives way; its locks are released before the close takes its own.
        StopRoutine(openRoutine_);
        ReleaseLocks();
    }
    // Set before the routine starts: without an animator the routine never suspends and clears the
    // flag itself, so setting it afterwards could leave it stuck at true.
    closing_ = true;
    StartRoutine(FadeOutAndClosePopup(autoUnloadScene));
}

Engine::Routine PopupBaseGraphics::FadeInAndOpenPopup() {
    TakeLocks();
    if (!fadeAnimator) {
        Engine::Debug::LogWarning("PopupBaseGraphics: " + gameObject()->name + " has no animator; it opens at once");
    } else {
        // The animator must reach the Open state on layer 0. Until it does, the locks stay held
        // and no back-key action exists.
        fadeAnimator->SetTrigger(OPEN_TRIGGER);
        while (!InState(OPEN_STATE)) co_await Engine::NextFrame();
    }
    ReleaseLocks();
    // A popup opened again may still have a registration; dropping it first keeps one action per
    // popup.
    RemoveBackKeyAction();
    const Engine::Ref<PopupBaseGraphics> self(this);
    backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [self] {
            if (self) self->OnBackKeyPressed();
        },
        gameObject());
    open_ = true;
}

Engine::Routine PopupBaseGraphics::FadeOutAndClosePopup(bool autoUnloadScene) {
    PlaySound(Constants::GenericSounds::PopupClose);
    TakeLocks();
    if (fadeAnimator) {
        fadeAnimator->SetTrigger(CLOSE_TRIGGER);
        while (!InState(CLOSED_STATE)) co_await Engine::NextFrame();
    }
    // The lock pair goes back in two halves, touch before the unload and the back key after it, so
    // the back key stays locked while the scene is unloaded. The count drops once both are
    // returned.
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->ReleaseTouch();
    if (autoUnloadScene) {
        if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>()) {
            // A failed unload is logged and not passed on, so the lock, the flags and the
            // callbacks below are still dealt with.
            try {
                loader->UnloadScene(assetBundleName, sceneName);
            } catch (const std::exception& e) {
                Engine::Debug::LogError("PopupBaseGraphics: cannot unload " + assetBundleName + "/" + sceneName + ": " +
                                        e.what());
            }
        }
    }
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PopLock();
    if (locksHeld_ > 0) --locksHeld_;
    RemoveBackKeyAction();
    // Both flags are reset before the callbacks run, so a callback sees a closed popup and may
    // call OpenPopup again.
    open_ = false;
    closing_ = false;
    // Callbacks added while these run wait for the next close.
    auto callbacks = std::move(OnPopupClosed);
    OnPopupClosed.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

void PopupBaseGraphics::OnDestroy() {
    // Gone mid-animation (its scene replaced): give back what it holds.
    while (locksHeld_ > 0) ReleaseLocks();
    // At shutdown the manager may already be gone, and with it every action.
    if (KVKit::KVBackKeyManager::HasInstance() && KVKit::KVBackKeyManager::Instance().Count() > 0)
        RemoveBackKeyAction();
    backKeyHandle_ = 0;
}

void PopupBaseGraphics::TakeLocks() {
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->LockTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PushLock();
    // Counted even when a locker service is absent, so each take is matched by one release.
    ++locksHeld_;
}

void PopupBaseGraphics::ReleaseLocks() {
    // With nothing held this must not touch the lockers, or it would give back a lock that someone
    // else took.
    if (locksHeld_ == 0) return;
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->ReleaseTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PopLock();
    --locksHeld_;
}

void PopupBaseGraphics::RemoveBackKeyAction() {
    // Handle 0 stands for no registration, so a repeated call does nothing.
    if (backKeyHandle_ != 0) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = 0;
}

void PopupBaseGraphics::PlaySound(const std::string& soundName) {
    if (auto audio = GameServices::GetService<Audio::IAudioGameService>()) audio->PlayAudio(soundName, true);
}

bool PopupBaseGraphics::InState(const char* stateName) const {
    // False without an animator, so a caller must check for one before it loops on this, or the
    // loop would never end.
    return fadeAnimator && fadeAnimator->GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

}  // namespace Quintara::Popups
