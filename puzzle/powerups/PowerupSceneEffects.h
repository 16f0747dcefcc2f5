#pragma once
#include <functional>
#include <string>

namespace Quintara::Nonogram {

// The scene pieces a powerup run plays on: the activation splash, the pointing hand of the
// random line, the primary pointer and the coin animation. The scene supplies them.
class PowerupSceneEffects {
public:
    virtual ~PowerupSceneEffects() = default;
    // Sets the splash trigger named after the powerup type.
    virtual void SetSplashTrigger(const std::string& trigger) = 0;
    // The splash controller's current state on its first layer is "DisableSplash".
    virtual bool IsSplashDisabled() const = 0;
    // The pointing hand's bool "IsActive".
    virtual void SetTouchHandActive(bool active) = 0;
    // The primary pointer button went down in the current frame.
    virtual bool PrimaryPointerDownThisFrame() const = 0;
    // Flies the spent coins to the currency icon; onComplete runs when they arrived.
    virtual void PlayCurrencyConsumingAnimation(int amount, std::function<void()> onComplete) = 0;
};

}  // namespace Quintara::Nonogram
