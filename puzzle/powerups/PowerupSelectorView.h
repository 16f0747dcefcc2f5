#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "framework/ui/KVBackKeyManager.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupSelectorGraphics.h"
#include "puzzle/powerups/PowerupSelectorRules.h"

namespace Quintara::Audio {
class SoundComponent;
}
namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::Nonogram {

class NonogramGraphics;
class PowerupSelectorView;
class PowerupSystemGraphics;

// The stars-to-unlock label of a locked powerup.
class UnlockInfoGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> starsToUnlock;
    void SetStarsToUnlock(int stars);
};

// On the carousel's icon row: its rotation animations call these at their moments.
class PowerupSelectorButtonsGraphics : public Engine::Behaviour {
public:
    Engine::Ref<PowerupSelectorView> powerupSelectorGraphics;
    void ChangeLabelToNextPowerup();
    void ChangeLabelToPreviousPowerup();
    void UpdatePowerupSelectorState();
    // Called by a rotation animation (direction +1 next, -1 previous) each time it poses the row:
    // the labels change at its middle and the carousel refreshes at its end, once per play (a play
    // starts again when its time goes back).
    void OnRotationFrame(int direction, float seconds, float length);

private:
    float lastSeconds_ = -1.0f;
    bool labelChanged_ = false, refreshed_ = false;
};

// The button that opens and closes the carousel, pressed and released as a finger does: it
// toggles on the release of a press it took, while the carousel is not moving.
class PowerupAccessButton : public Engine::Behaviour,
                            public Engine::IPointerDownHandler,
                            public Engine::IPointerUpHandler {
public:
    // The first layer's states and the second layer's enabled state of its controller.
    static constexpr const char* NormalSmall = "NormalPowerupSmall";
    static constexpr const char* NormalBig = "NormalPowerupBig";
    static constexpr const char* PressedSmall = "PressedPowerupSmall";
    static constexpr const char* PressedBig = "PressedPowerupBig";
    static constexpr const char* EnabledState = "Enabled";
    static constexpr const char* DisabledState = "Disabled";
    // The controller's bool that follows the button's interactable flag.
    static constexpr const char* InteractableParameter = "Interactable";

    Engine::Ref<PowerupSelectorView> selectorGraphics;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> alertIcon;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void UpdateAlertBadgeVisibility(PowerupConfig& selectedPowerupConfig, bool tutorialState);
    bool IsPressed() const;
    bool IsPressable() const;

protected:
    void Awake() override;

private:
    Engine::Ref<Audio::SoundComponent> soundComponent;
};

// The powerup carousel of the level's bottom bar. Closed it is its access button; open it shows
// the current powerup between its neighbours with its name, its activate button (price, or a free
// tag over the struck-out price) or the stars that unlock it, the turning buttons and the info
// button, over a background that closes it when touched. Every opening is one analytics record,
// sent when it closes.
class PowerupSelectorView : public Engine::Behaviour, public PowerupSelectorGraphics {
public:
    static constexpr int SlotCount = 5;

    bool IsSelectorInTransition() const { return isSelectorInTransition_; }
    bool IsSelectorOpened() const { return isSelectorOpened_; }

    // Scene-supplied.
    std::vector<std::shared_ptr<PowerupConfig>> powerupConfigs;
    Engine::Ref<PowerupSystemGraphics> powerupSystemGraphics;
    Engine::Ref<NonogramGraphics> nonogramGraphics;
    Engine::Ref<Engine::TimelineDirector> powerupSelectorPlayable;
    std::shared_ptr<Engine::TimelineAsset> openTimeline, closeTimeline;
    // What the timelines show and hide: the background and the card.
    Engine::Ref<Engine::GameObject> selectorRoot;
    Engine::Ref<Engine::Button> powerupAccessButton, powerupBgButton, activateButton, powerupInfoButton;
    Engine::Ref<PowerupAccessButton> accessButtonGraphics;
    Engine::Ref<Engine::GameObject> freeTag, discountStroke, navigationsButtons;
    Engine::Ref<Engine::Button> previousButton, nextButton;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Animator> accessButtonAnimator, selectorAnimator, labelAnimator;
    Engine::Ref<Engine::Image> preloadedPreviousPowerupIcon, previousPowerupIcon, currentPowerupIcon, nextPowerupIcon,
        preloadedNextPowerupIcon;
    Engine::Ref<Engine::Text> previousPowerupLabel, currentPowerupLabel, nextPowerupLabel;
    Engine::Ref<UnlockInfoGraphics> unlockInfo;
    Engine::Ref<Engine::Animator> adAnimator;
    Engine::Ref<Engine::Button> adOfferButton;
    Engine::Ref<Engine::Text> adOfferText;
    // Empty unless set up; the level screen sets up no video offer in this edition.
    std::shared_ptr<Economy::Ads::IRewardedAdController> videoAdController;
    int videoRewardValue = 0;

    Engine::Ref<Engine::Button> AccessButton() const { return powerupAccessButton; }
    Engine::Ref<Engine::Button> ActivateButton() const { return activateButton; }
    int CurrentPowerupIndex() const { return currentPowerupIndex; }
    // The current powerup; none without powerups.
    std::shared_ptr<PowerupConfig> SelectedPowerup() const;
    bool IsCurrentPowerupFree() const;

    void ToggleSelectorVisibility();
    Engine::Routine Show();
    Engine::Routine Hide() override;
    void MoveToNextPowerup();
    void MoveToPreviousPowerup();
    void ChangeLabelToNextPowerup();
    void ChangeLabelToPreviousPowerup();
    void UpdatePowerupSelectorState();
    void SetTutorialState();
    void SetFreePowerup();
    void DisableVideoRewards() { disableVideoRewards = true; }
    void SetNavigationButtonsInteractable(bool interactable);
    void SetAccessButtonInteractable(bool interactable);
    void SetButtonsInteractable(bool interactable) override { SetAccessButtonInteractable(interactable); }

    // The activate button's handlers: checked against the balance, or straight to the run.
    void TryToActivatePowerup();
    void ActivatePowerup();
    void OnPowerupInfoClicked();
    void TouchBackground();

    // The rewarded-video offer (not set up by the level screen in this edition).
    void SetupVideoAd();
    // Takes the offer's controller (made by its owner for the placement "BoosterSelection~SoftCurrency"
    // over the registered adapter), listens to it and asks for a video when none is loaded.
    void SetupVideoAdController(std::shared_ptr<Economy::Ads::IRewardedAdController> controller);
    void OnVideoAdClicked();
    void OnAdSuccessfullyWatched();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsUsable(PowerupConfig& config) const;
    PowerupSelectorRules::Facts FactsOf(PowerupConfig& config) const;
    void SortPowerups();
    void SetStartingPowerupIndex();
    void NotEnoughSC();
    void BindActivateButton();
    void UpdateActivateButtonStatus();
    Engine::Routine UpdateVisualsAtEndOfFrame();
    Engine::Routine InitialRefresh();
    void StartVisualsUpdate();
    void ShowIcon(const Engine::Ref<Engine::Image>& slot, PowerupConfig& config);
    void UpdateAccessButtonBadge();
    void LockTransition();
    void UnlockTransition();
    Engine::Routine WaitForTimeline();

    bool isSelectorInTransition_ = false;
    bool isSelectorOpened_ = false;
    int currentPowerupIndex = 0;
    bool forceFreePowerups = false;
    bool disableVideoRewards = false;
    bool tutorialState = false;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    Engine::Subscription activateClicked_, backgroundClicked_, infoClicked_, adOfferClicked_, previousClicked_,
        nextClicked_, adWatched_, adFailed_;
};

}  // namespace Quintara::Nonogram
