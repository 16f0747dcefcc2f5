/*
 * Drives the crown's flight as a state machine over phase_: Play enters Button, the button's own
 * animation calls back to start ToCenter, and Update then carries the crown through Center and
 * ToHolder. The two flights share time_, fromPosition_ and fromSize_, so each one sets them again
 * before it starts. A missing crown icon or clip skips its part, and the sequence still ends in
 * OnMoveToCurrencyFinish, which puts the button and counter in order and reports to the caller.
 */
#include "screens/map/MapPackageCompletedTween.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "screens/map/CompletedPackageMapButtonGraphics.h"
#include "screens/map/CrownHolderGraphics.h"
#include "screens/map/MapClip.h"

namespace Quintara::Map {

namespace {
Engine::Vector2 Center(const Engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

void MapPackageCompletedTween::Play(CompletedPackageMapButtonGraphics* completedPackage,
                                    std::function<void()> callback) {
    CompletedPackage = Engine::Ref<CompletedPackageMapButtonGraphics>(completedPackage);
    animationsFinishedCallback = std::move(callback);
    // Set before the button's animation starts, since its callback moves phase_ on and a later
    // assignment would undo that.
    phase_ = Phase::Button;
    if (auto* holder = CrownHolder.Get()) holder->HoldBackOneCrown();
    if (completedPackage) completedPackage->PlayCompletedPackageAnimation([this] { OnPackageCompletedAnim(); });
    if (auto* audio = audioSource.Get()) audio->Play();
}

// Subtracts the layer's centre from the object's: an object centred at (120, 220) on a layer
// centred at (360, 640) gives (-240, -420). Without an icon, a parent layer or either rectangle
// the result is (0, 0), the layer's centre.
Engine::Vector2 MapPackageCompletedTween::LayerPoint(const Engine::GameObject& object) const {
    auto* icon = CrownIcon.Get();
    auto* layer = icon ? icon->gameObject()->parent() : nullptr;
    const auto rect = Engine::RectLayout::CanvasRectOf(object);
    const auto layerRect = layer ? Engine::RectLayout::CanvasRectOf(*layer) : std::nullopt;
    if (!rect || !layerRect) return {0, 0};
    return Center(*rect) - Center(*layerRect);
}

void MapPackageCompletedTween::OnPackageCompletedAnim() {
    auto* icon = CrownIcon.Get();
    auto* button = CompletedPackage.Get();
    auto* location = button ? button->CrownIconLocation.Get() : nullptr;
    if (!icon) {
        OnMoveToCurrencyFinish();
        return;
    }
    icon->gameObject()->SetActive(true);
    // The previous flight left the icon faded to CrownToHolderTargetAlphaValue, so a replay has to
    // restore it.
    icon->color.a = 1.0f;
    icon->gameObject()->rectTransform.localScale = {1, 1};
    fromPosition_ = location ? LayerPoint(*location) : Engine::Vector2{0, 0};
    const auto locationRect = location ? Engine::RectLayout::CanvasRectOf(*location) : std::nullopt;
    fromSize_ =
        locationRect ? Engine::Vector2{locationRect->width, locationRect->height} : CrownToHolderTargetDeltaSize;
    icon->gameObject()->rectTransform.anchoredPosition = fromPosition_;
    icon->gameObject()->rectTransform.sizeDelta = fromSize_;
    // The crown has left the button: the button wears it again when it lands in the counter.
    if (location) location->SetActive(false);
    phase_ = Phase::ToCenter;
    time_ = 0.0f;
    // Update requests no frames during Button, so the first one of the flight is requested here;
    // Update renews it from then on.
    if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
    // With no duration the flight is completed within this call: Update takes t as 1 and goes
    // straight on to the centre phase.
    if (CentralizeCrownDuration <= 0.0f) Update();
}

void MapPackageCompletedTween::OnMoveToCenterFinish() {
    phase_ = Phase::Center;
    if (auto* clip = CrownAnimation.Get())
        clip->Play();
    else
        OnCenterAnimationFinish();
}

void MapPackageCompletedTween::OnCenterAnimationFinish() {
    auto* icon = CrownIcon.Get();
    if (!icon) {
        OnMoveToCurrencyFinish();
        return;
    }
    // Read from the icon itself, not from the centre targets, so the second flight starts from
    // whatever state the crown is in now.
    fromPosition_ = icon->gameObject()->rectTransform.anchoredPosition;
    fromSize_ = icon->gameObject()->rectTransform.sizeDelta;
    fromAlpha_ = icon->color.a;
    auto* holder = HolderCrownIcon.Get();
    // Without a holder icon the crown shrinks and fades where it is.
    toPosition_ = holder ? LayerPoint(*holder->gameObject()) : fromPosition_;
    phase_ = Phase::ToHolder;
    time_ = 0.0f;
    if (CrownToHolderDuration <= 0.0f) Update();
}

void MapPackageCompletedTween::OnMoveToCurrencyFinish() {
    // Idle comes before the callback, so IsRunning is already false there and a new Play is not
    // overwritten.
    phase_ = Phase::Idle;
    if (auto* icon = CrownIcon.Get()) icon->gameObject()->SetActive(false);
    if (auto* holder = CrownHolder.Get()) holder->SetupTexts();
    if (auto* button = CompletedPackage.Get())
        if (auto* location = button->CrownIconLocation.Get()) location->SetActive(true);
    // Moved into a local first, so a callback that calls Play can store its successor without
    // replacing the function being run.
    if (auto callback = std::move(animationsFinishedCallback)) callback();
}

void MapPackageCompletedTween::Update() {
    auto* icon = CrownIcon.Get();
    switch (phase_) {
        case Phase::ToCenter: {
            time_ += Engine::Time::deltaTime;
            // Capped at 1 so a long frame cannot overshoot. With the default 2 s and linear ease,
            // 0.5 s gives t = 0.25, and a 72-wide crown is 72 + 0.25 * 408 = 174 wide.
            const float t = CentralizeCrownDuration > 0 ? std::min(1.0f, time_ / CentralizeCrownDuration) : 1.0f;
            const float e = Engine::Easing::Evaluate(CentralizeCrownEase, t);
            if (icon) {
                auto& rt = icon->gameObject()->rectTransform;
                rt.anchoredPosition = Engine::Vector2::Lerp(fromPosition_, CentralizeCrownTargetPosition, e);
                rt.sizeDelta = Engine::Vector2::Lerp(fromSize_, CentralizeCrownTargetSizeDelta, e);
            }
            // Judged by time, not by the eased value, so the curve's shape cannot end the flight
            // early.
            if (t >= 1.0f) OnMoveToCenterFinish();
            break;
        }
        case Phase::Center:
            if (auto* clip = CrownAnimation.Get(); !clip || !clip->IsPlaying()) OnCenterAnimationFinish();
            break;
        case Phase::ToHolder: {
            time_ += Engine::Time::deltaTime;
            const float t = CrownToHolderDuration > 0 ? std::min(1.0f, time_ / CrownToHolderDuration) : 1.0f;
            const float e = Engine::Easing::Evaluate(CrownToHolderEase, t);
            if (icon) {
                auto& rt = icon->gameObject()->rectTransform;
                rt.anchoredPosition = Engine::Vector2::Lerp(fromPosition_, toPosition_, e);
                rt.sizeDelta = Engine::Vector2::Lerp(fromSize_, CrownToHolderTargetDeltaSize, e);
                // Blends from the current scale, not a stored start, so it closes in on 1 faster
                // than the other values do and is exactly 1 at e = 1.
                rt.localScale = Engine::Vector2::Lerp(rt.localScale, {1, 1}, e);
                icon->color.a = Engine::Mathf::Lerp(fromAlpha_, CrownToHolderTargetAlphaValue, e);
            }
            if (t >= 1.0f) OnMoveToCurrencyFinish();
            break;
        }
        default:
            break;
    }
    // Flying, or waiting on the crown's clip, whose end the next frame takes up.
    if (phase_ == Phase::ToCenter || phase_ == Phase::Center || phase_ == Phase::ToHolder)
        if (auto* runtime = Engine::Runtime::Current()) runtime->RequestFrame();
}

}  // namespace Quintara::Map
