#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "puzzle/powerups/PowerupSceneEffects.h"

namespace Quintara::Nonogram {

// The level scene's powerup effects: the activation splash (the powerup's name over a dimmed
// band, faded in and out), the pointing hand of the random line, the primary pointer read from
// the frame's input, and the coin flight of a paid powerup, from the current coin counter to
// `coinTarget` (none: the middle of the screen), played by the currency animation service; without
// that service it reports its end at once.
// Every wait it answers ends: an inactive or destroyed effects object counts as a finished splash.
class PowerupEffectsGraphics : public Engine::Behaviour, public PowerupSceneEffects {
public:
    static constexpr float SplashSeconds = 0.9f;

    // Scene-supplied.
    Engine::Ref<Engine::CanvasGroup> splash;
    Engine::Ref<Engine::Text> splashText;
    Engine::Ref<Engine::GameObject> touchHand;
    Engine::Ref<Engine::GameObject> coinTarget;

    void SetSplashTrigger(const std::string& trigger) override;
    bool IsSplashDisabled() const override;
    void SetTouchHandActive(bool active) override;
    bool PrimaryPointerDownThisFrame() const override;
    void PlayCurrencyConsumingAnimation(int amount, std::function<void()> onComplete) override;

    // The text key of a powerup's name on the splash, by the trigger (the type's name); empty for
    // an unknown one.
    static std::string SplashTextKey(const std::string& trigger);

protected:
    void Update() override;

private:
    bool splashPlaying_ = false;
    float splashTime_ = 0.0f;
    float handTime_ = 0.0f;
    Engine::Vector2 handHome_{0, 0};
};

}  // namespace Quintara::Nonogram
