#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Engine {
class Animator;
}

namespace Quintara::Popups {

// The base of every popup: the root behaviour of an additive popup scene. When it wakes it plays
// its open animation (trigger "PopupStart" until layer 0 is in state "Open") with touch and the
// back key locked, then registers its back-key action. Closing plays "PopupStop" until "Closed"
// with the same locks, unloads its own scene (bundle and scene names set by the scene), removes
// exactly the back-key action it registered and runs OnPopupClosed once.
//
// A close asked for while one runs is ignored, and closing during the open animation ends that
// animation first, so locks always balance and a popup never unloads a scene twice. Uses the
// touch locker, back-key locker and scene loader of the service locator (each optional), and
// plays the popup sounds when the audio service is registered.
class PopupBaseGraphics : public Engine::Behaviour {
public:
    static constexpr const char* OPEN_TRIGGER = "PopupStart";
    static constexpr const char* CLOSE_TRIGGER = "PopupStop";
    static constexpr const char* OPEN_STATE = "Open";
    static constexpr const char* CLOSED_STATE = "Closed";

    std::string assetBundleName;
    std::string sceneName;
    // Run once when a close sequence ends, then emptied.
    std::vector<std::function<void()>> OnPopupClosed;
    Engine::Ref<Engine::Animator> fadeAnimator;

    // Opens again a popup that was closed without unloading.
    void OpenPopup();
    void ClosePopup() { ClosePopup(true); }
    void ClosePopup(bool autoUnloadScene);

    bool IsOpen() const { return open_; }
    bool IsClosing() const { return closing_; }

protected:
    void Awake() override;
    void OnDestroy() override;

    // Runs when the popup wakes, before the open animation starts.
    virtual void OnAwake() {}
    // What the back key does while the popup is open.
    virtual void OnBackKeyPressed() { ClosePopup(); }

    Engine::Routine FadeInAndOpenPopup();
    Engine::Routine FadeOutAndClosePopup(bool autoUnloadScene);

private:
    void TakeLocks();
    void ReleaseLocks();
    void RemoveBackKeyAction();
    void PlaySound(const std::string& soundName);
    bool InState(const char* stateName) const;

    Engine::RoutineHandle openRoutine_;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    int locksHeld_ = 0;  // lock pairs (touch + back key) taken and not yet released
    bool open_ = false;
    bool closing_ = false;
};

}  // namespace Quintara::Popups
