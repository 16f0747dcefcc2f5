/*
 * Drives a powerup run's splash and pointing hand from timers that Update advances with unscaled
 * time, so neither follows the game's time scale. A trigger or a newly shown hand resets its timer
 * and requests a frame; Update then requests another one for as long as something still moves. The
 * splash's end is a flag that callers poll, while the coin flight reports through a callback.
 */
#include "puzzle/powerups/PowerupEffectsGraphics.h"

#include <cmath>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/Localization.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

namespace {
void RequestFrame() {
    if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
}
}  // namespace

std::string PowerupEffectsGraphics::SplashTextKey(const std::string& trigger) {
    static const std::map<std::string, std::string> keys = {
        {"ScatterReveal", "PowerupScatterRevealNameLocaleKey"},
        {"RandomLine", "PowerupRandomLineNameLocaleKey"},
        {"ChooseLine", "PowerupChooseLineNameLocaleKey"},
        {"ErrorScan", "PowerupErrorScanNameLocaleKey"},
    };
    const auto it = keys.find(trigger);
    return it == keys.end() ? std::string() : it->second;
}

void PowerupEffectsGraphics::SetSplashTrigger(const std::string& trigger) {
    using OstrelLocalization::UI::Localization;
    const std::string key = SplashTextKey(trigger);
    // A trigger without a localized name is shown as it stands.
    if (splashText) splashText->text = Localization::Contains(key) ? Localization::Get(key).value_or(trigger) : trigger;
    // Set even when no splash object is assigned, so a waiting caller still sees the full splash
    // time pass. A second trigger during a splash starts the fade again from zero.
    splashPlaying_ = true;
    splashTime_ = 0.0f;
    RequestFrame();  // the fade starts in the next frame
    if (splash) {
        splash->alpha = 0.0f;
        splash->gameObject()->SetActive(true);
    }
}

bool PowerupEffectsGraphics::IsSplashDisabled() const {
    // Nothing would move an inactive splash on.
    return !splashPlaying_ || !IsActiveAndEnabled();
}

void PowerupEffectsGraphics::SetTouchHandActive(bool active) {
    if (!touchHand) return;
    // The resting position is taken only on the change from hidden to shown; a repeated call would
    // otherwise store a position in mid-dip and the hand would drift down.
    if (active && !touchHand->activeSelf()) {
        handHome_ = touchHand->rectTransform.anchoredPosition;
        handTime_ = 0.0f;
        RequestFrame();
    }
    if (!active && touchHand->activeSelf()) touchHand->rectTransform.anchoredPosition = handHome_;
    touchHand->SetActive(active);
}

bool PowerupEffectsGraphics::PrimaryPointerDownThisFrame() const {
    auto* ui = Engine::UiSystem::Current();
    if (!ui) return false;
    for (const auto& sample : ui->Input().PointerSamples())
        if (sample.action == Engine::PointerAction::Down) return true;
    return false;
}

void PowerupEffectsGraphics::PlayCurrencyConsumingAnimation(int amount, std::function<void()> onComplete) {
    auto animation = ServiceLocator::GameServices::GetService<Currency::ICurrencyAnimation>();
    if (!animation) {
        // Runs before this method returns, so the caller must be ready for its callback during the
        // call.
        if (onComplete) onComplete();
        return;
    }
    animation->PlayCurrencyConsumingAnimation(amount, coinTarget.Get(), std::move(onComplete));
}

void PowerupEffectsGraphics::Update() {
    if (splashPlaying_) {
        splashTime_ += Engine::Time::unscaledDeltaTime;
        const float fade = 0.2f;
        const float t = splashTime_;
        float alpha = 1.0f;
        if (t < fade) alpha = t / fade;
        // At 0.8 s of 0.9 this gives 0.5. The clamp matters when a long frame carries the time
        // past the end.
        if (t > SplashSeconds - fade) alpha = std::max(0.0f, (SplashSeconds - t) / fade);
        if (splash) splash->alpha = alpha;
        if (t >= SplashSeconds) {
            splashPlaying_ = false;
            if (splash) splash->gameObject()->SetActive(false);
        } else {
            RequestFrame();
        }
    }
    // The hand's gesture is for the eye alone: under a full-screen screen it rests.
    const auto* canvas = touchHand ? Engine::Canvas::Of(*touchHand) : nullptr;
    if (touchHand && touchHand->activeSelf() && !(canvas && canvas->IsCovered())) {
        // A slow tap gesture: the hand dips and comes back.
        RequestFrame();
        handTime_ += Engine::Time::unscaledDeltaTime;
        // Runs from 0 to 1 and back in about 1.26 s, so the hand starts at rest and is 24 units
        // lower after about 0.63 s.
        const float dip = 0.5f - 0.5f * std::cos(handTime_ * 5.0f);
        touchHand->rectTransform.anchoredPosition = {handHome_.x, handHome_.y - 24.0f * dip};
    }
}

}  // namespace Quintara::Nonogram
