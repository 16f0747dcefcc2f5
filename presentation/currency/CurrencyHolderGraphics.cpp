/*
 * Shows the soft-currency balance in a label and counts to a new value with a tween. Awake reads
 * the balance unless a value was forced before, Start fills the label, and UpdateCurrencyValue
 * later starts the count. Enabling and disabling add the counter to the flight service and take it
 * out, so the service must be registered before a counter is enabled.
 */
#include "presentation/currency/CurrencyHolderGraphics.h"

#include <string>

#include "economy/ShopPopupOpener.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Button.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "startup/services/GameServices.h"

namespace Quintara::Currency {

using ServiceLocator::GameServices;

int CurrencyHolderGraphics::hashAddCurrency() {
    static const int hash = Engine::Animator::StringToHash(AddCurrencyTrigger);
    return hash;
}

void CurrencyHolderGraphics::Show(int value) {
    currentValue = value;
    if (currencyText) currencyText->text = std::to_string(value);
}

void CurrencyHolderGraphics::SetHolderValue(int value, bool force) {
    // A count still running would overwrite the new value at its next step.
    if (countTween_) countTween_->Kill();
    countTween_.reset();
    Show(value);
    autoInitializeValue = !force;
}

void CurrencyHolderGraphics::UpdateCurrencyValue() {
    if (currencyAnimator) currencyAnimator->SetTrigger(hashAddCurrency());
    if (currencyImageSoundComponent) currencyImageSoundComponent->PlayAudio(0);
    // A new count replaces the running one and goes on from the value now shown. With 100 shown
    // and a balance of 150, the label runs from 100 to 150 in 0.6 seconds.
    if (countTween_) countTween_->Kill();
    // The tween's functions hold a weak reference, so a step after the counter's destruction
    // touches nothing.
    Engine::Ref<CurrencyHolderGraphics> self(this);
    countTween_ = Engine::Tweens::To<int>(
        Engine::Ref<Engine::Object>(this), [self] { return self ? self->currentValue : 0; },
        [self](const int& step) {
            if (self) self->Show(step);
        },
        Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), CurrencyUpdateAnimationDuration);
}

void CurrencyHolderGraphics::OpenShop() {
    Economy::ShopPopupOpener::OpenPopup("ShopButtonClicked");
    if (shopRewardAdCTA) shopRewardAdCTA->SetEnabled(false);
}

void CurrencyHolderGraphics::Awake() {
    if (autoInitializeValue) SetHolderValue(Economy::SoftCurrencyLib::GetCurrentSoftCurrency(), false);
}

void CurrencyHolderGraphics::Start() {
    if (auto* button = GetComponent<Engine::Button>()) button->SetEnabled(false);
    if (currencyPlusIcon) currencyPlusIcon->gameObject()->SetActive(false);
    // A scene that wires the label after adding the counter sees the value from here on.
    if (!countTween_) Show(currentValue);
}

void CurrencyHolderGraphics::OnEnable() {
    if (auto service = GameServices::GetService<ICurrencyAnimation>()) service->RegisterCurrencyHolder(*this);
}

void CurrencyHolderGraphics::OnDisable() {
    if (auto service = GameServices::GetService<ICurrencyAnimation>()) service->DeregisterCurrencyHolder(*this);
}

void CurrencyHolderGraphics::OnDestroy() {
    if (countTween_) countTween_->Kill();
    countTween_.reset();
}

}  // namespace Quintara::Currency
