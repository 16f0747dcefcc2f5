#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/audio/SoundComponent.h"

namespace Engine {
class Tween;
}

namespace Quintara::Currency {

// The soft-currency counter of a screen's top bar. While enabled it is a target of the coin
// flights (the one enabled last is the current one); UpdateCurrencyValue counts the shown value
// to the balance.
class CurrencyHolderGraphics : public Engine::Behaviour {
public:
    static constexpr float CurrencyUpdateAnimationDuration = 0.6f;
    static inline const char* const AddCurrencyTrigger = "AddCurrency";
    static int hashAddCurrency();

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> CurrencyIcon;
    Engine::Ref<Audio::SoundComponent> currencyImageSoundComponent;
    Engine::Ref<Engine::Text> currencyText;
    Engine::Ref<Engine::Animator> currencyAnimator;
    bool autoInitializeValue = true;
    Engine::Ref<Engine::Image> shopRewardAdCTA;
    Engine::Ref<Engine::Image> currencyPlusIcon;

    // Shows `value`; with `force` the counter does not read the balance itself when it wakes.
    void SetHolderValue(int value, bool force);
    // Counts the shown value to the current balance over CurrencyUpdateAnimationDuration, with
    // the "AddCurrency" trigger and the counter's sound.
    void UpdateCurrencyValue();
    void OpenShop();

    int CurrentValue() const { return currentValue; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(int value);

    int currentValue = 0;
    std::shared_ptr<Engine::Tween> countTween_;
};

}  // namespace Quintara::Currency
