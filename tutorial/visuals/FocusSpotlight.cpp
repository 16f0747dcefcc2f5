/*
 * Darkens the screen around one or two controls, leaving a hole over them, and closes again on a
 * tap in the hole or on the back key. Focus settles the state in order: the back-key entry, the
 * close action, then the target hole, which FadeIn reads to run one tween on the mask's size and
 * one on the overlay's colour. Dismiss starts FadeOut and then runs the close action, while
 * FadeOut alone fades without running it. Both fades kill the tweens in hand before starting their
 * own, so that two runs do not write the same values.
 */
#include "tutorial/visuals/FocusSpotlight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "tutorial/visuals/SpotlightOverlay.h"
#include "tutorial/visuals/UiPlacement.h"

namespace Quintara::Tutorial {

namespace {

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. Both size tweens write through it,
// so the hole keeps whole-unit sizes while it moves.
Engine::Vector2 Snapped(Engine::Vector2 v) { return {std::round(v.x), std::round(v.y)}; }

Engine::GameObject* Point(const char* name, Engine::GameObject& parent) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->rectTransform.sizeDelta = {0, 0};
    return object;
}

// The size of a UI element in its own units (its rectangle, whatever its anchors).
Engine::Vector2 SizeOf(const Engine::GameObject& object) {
    if (auto space = Engine::RectLayout::SpaceOf(object)) return space->rect.size();
    return object.rectTransform.sizeDelta;
}

}  // namespace

FocusSpotlight& FocusSpotlight::Create(Engine::GameObject& parent) {
    auto* object = &UI::Stretched(parent, "FocusSpotlight");
    auto* spotlight = object->AddComponent<FocusSpotlight>();
    // The template's overlay is the look's dim.
    spotlight->endColor = Art::UiStyle::Overlay;

    // The overlay swallows touches outside the hole.
    auto* background = &UI::Stretched(*object, "Background");
    auto* overlay = background->AddComponent<SpotlightOverlay>();
    overlay->raycastTarget = true;
    // Both colours start at zero alpha, so the first FadeIn darkens from nothing.
    overlay->color = Art::WithAlpha(spotlight->endColor, 0.0f);
    overlay->materialColor = Art::WithAlpha(spotlight->endColor, 0.0f);

    // The hole: a tap on it is the control bound to Dismiss of a spotlight the back key does not
    // close (one on a single control, which the player is asked to press).
    auto* mask = Engine::GameObject::Create("Mask", object);
    mask->rectTransform.sizeDelta = {0, 0};
    auto* catcher = mask->AddComponent<Engine::Image>();
    catcher->color = Engine::Color::clear();
    auto* button = mask->AddComponent<Engine::Button>();
    // The listener keeps a Ref and tests it on each tap, as do the back-key and tween callbacks
    // below, because they can be called after the spotlight has gone.
    Engine::Ref<FocusSpotlight> ref(spotlight);
    button->onClick.AddPermanentListener([ref] {
        if (ref && !ref->DismissOnBackkey()) ref->Dismiss();
    });
    overlay->hole = Engine::Ref<Engine::GameObject>(mask);

    spotlight->mask = Engine::Ref<Engine::GameObject>(mask);
    spotlight->initPivot = Engine::Ref<Engine::GameObject>(Point("InitPivot", *object));
    spotlight->endPivot = Engine::Ref<Engine::GameObject>(Point("EndPivot", *object));
    spotlight->backgroundImage = Engine::Ref<SpotlightOverlay>(overlay);
    object->SetActive(false);
    return *spotlight;
}

// Each axis spans from one control's centre to the other's plus half of each size, and is then
// multiplied by the factor. For centres at x 100 and 300, both 40 wide, that is 200 + 20 + 20 =
// 240, and a factor of 2.2 makes it 528. When start and end are the same control the distance is
// zero, so a width of 100 gives 220.
FocusSpotlight::Hole FocusSpotlight::ComputeHole(Engine::Vector2 initPosition, Engine::Vector2 initSize,
                                                 Engine::Vector2 endPosition, Engine::Vector2 endSize,
                                                 Engine::Vector2 endOwnPosition, Engine::Vector2 factor) {
    const Engine::Vector2 I = initPosition, Is = initSize, E = endPosition, Es = endSize;
    Hole hole;
    hole.sizeDelta = Engine::Vector2::Scale(
        {std::abs(E.x - I.x) + Es.x * 0.5f + Is.x * 0.5f, std::abs(E.y - I.y) + Is.y * 0.5f + Es.y * 0.5f}, factor);
    // Averages the outer edges of the pair. With i = 100, e = 300, sizes of 40 and endOwn = 300,
    // the second branch takes (80 + 320) / 2 = 200. The side is chosen by comparing with endOwn,
    // which is in the end control's parent's space, and not with e. For equal positions and sizes
    // both branches give i.
    auto centre = [](float i, float is, float e, float es, float endOwn) {
        return i > endOwn ? ((i + is * 0.5f) + (e - es * 0.5f)) * 0.5f : ((i - is * 0.5f) + (e + es * 0.5f)) * 0.5f;
    };
    hole.anchoredPosition = {centre(I.x, Is.x, E.x, Es.x, endOwnPosition.x),
                             centre(I.y, Is.y, E.y, Es.y, endOwnPosition.y)};
    return hole;
}

void FocusSpotlight::Focus(Engine::GameObject& startPivotObject, Engine::GameObject& endPivotObject,
                           std::function<void()> onClose, bool dismissOnBackkey) {
    // A spotlight focused again gives up the back-key entry of the last showing first.
    RemoveBackKeyEntry();
    dismissOnBackkey_ = dismissOnBackkey;
    if (dismissOnBackkey) {
        Engine::Ref<FocusSpotlight> ref(this);
        backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
            [ref] {
                if (ref) ref->Dismiss();
            },
            gameObject());
    }
    onClose_ = std::move(onClose);
    // FadeIn reads the final size and position, so they have to be worked out first.
    ComputeHole(startPivotObject, endPivotObject);
    FadeIn();
}

void FocusSpotlight::ComputeHole(Engine::GameObject& start, Engine::GameObject& end) {
    // Without both pivots the final size and position keep their earlier values.
    if (!initPivot || !endPivot) return;
    auto& self = *gameObject();
    // Measures a control by letting the pivot stand in for it: the pivot is centred under the
    // control at the control's size, then handed back to the spotlight, where its anchored
    // position can be read in the spotlight's space. The control itself is not moved.
    auto place = [&self](Engine::GameObject& pivot, Engine::GameObject& control) {
        UiPlacement::SetParent(pivot, control, false);
        pivot.rectTransform.anchoredPosition = {0, 0};
        pivot.rectTransform.sizeDelta = SizeOf(control);
        UiPlacement::SetParent(pivot, self, true);
    };
    place(*initPivot, start);
    place(*endPivot, end);
    // Sizes as drawn in the spotlight's space: a control under a scaled board counts at its scale.
    auto drawn = [](const Engine::GameObject& pivot) {
        return Engine::Vector2::Scale(pivot.rectTransform.sizeDelta, pivot.rectTransform.localScale);
    };
    const Hole hole = ComputeHole(initPivot->rectTransform.anchoredPosition, drawn(*initPivot),
                                  endPivot->rectTransform.anchoredPosition, drawn(*endPivot),
                                  end.rectTransform.anchoredPosition, distanceFactor);
    finalSizeDelta = hole.sizeDelta;
    finalAnchoredPosition = hole.anchoredPosition;
    // A control near the screen's edge keeps its whole hole on the screen: moved in, not cut.
    const Engine::Vector2 half = SizeOf(self) * 0.5f;
    auto keepInside = [](float centre, float size, float halfRoom) {
        const float room = halfRoom - size * 0.5f;
        // The hole's centre may stray from the middle by half the screen less half the hole: with
        // 540 and a 400 wide hole the room is 340, so a centre of 450 becomes 340. A hole as large
        // as the screen or larger has no room and stays put, which also keeps std::clamp from
        // getting a lower bound above its upper one.
        return room > 0 ? std::clamp(centre, -room, room) : centre;
    };
    finalAnchoredPosition.x = keepInside(finalAnchoredPosition.x, finalSizeDelta.x, half.x);
    finalAnchoredPosition.y = keepInside(finalAnchoredPosition.y, finalSizeDelta.y, half.y);
}

void FocusSpotlight::FadeIn() {
    KillTweens();
    gameObject()->SetActive(true);
    if (!mask || !backgroundImage) return;
    backgroundImage->raycastTarget = true;
    // The hole starts enlarged, by default at five times its final size, and shrinks in place,
    // since the position is set once and not tweened.
    mask->rectTransform.sizeDelta = finalSizeDelta * scaleFactor;
    mask->rectTransform.anchoredPosition = finalAnchoredPosition;
    backgroundImage->color = Art::WithAlpha(endColor, 0.0f);
    Engine::Ref<Engine::GameObject> hole = mask;
    sizeTween_ = Engine::Tweens::To<Engine::Vector2>(
        Engine::Ref<Engine::Object>(hole), [hole] { return hole ? hole->rectTransform.sizeDelta : Engine::Vector2{}; },
        [hole](const Engine::Vector2& s) {
            if (hole) hole->rectTransform.sizeDelta = Snapped(s);
        },
        finalSizeDelta, duration);
    Engine::Ref<SpotlightOverlay> overlay = backgroundImage;
    // The fade drives materialColor, which is not reset here, so the getter reports whatever an
    // interrupted fade left.
    colorTween_ = Engine::Tweens::To<Engine::Color>(
        Engine::Ref<Engine::Object>(overlay), [overlay] { return overlay ? overlay->materialColor : Engine::Color{}; },
        [overlay](const Engine::Color& c) {
            if (overlay) overlay->materialColor = c;
        },
        endColor, duration);
}

void FocusSpotlight::FadeOut() {
    KillTweens();
    // Fading out, the spotlight no longer answers the back key (its entry goes by its handle).
    RemoveBackKeyEntry();
    // With nothing to animate, the object is hidden at once.
    if (!mask || !backgroundImage) {
        gameObject()->SetActive(false);
        return;
    }
    // A spotlight on its way out lets touches through: the player's next tap is theirs.
    backgroundImage->raycastTarget = false;
    Engine::Ref<Engine::GameObject> hole = mask;
    sizeTween_ = Engine::Tweens::To<Engine::Vector2>(
        Engine::Ref<Engine::Object>(hole), [hole] { return hole ? hole->rectTransform.sizeDelta : Engine::Vector2{}; },
        [hole](const Engine::Vector2& s) {
            if (hole) hole->rectTransform.sizeDelta = Snapped(s);
        },
        finalSizeDelta * scaleFactor, duration);
    Engine::Ref<SpotlightOverlay> overlay = backgroundImage;
    colorTween_ = Engine::Tweens::To<Engine::Color>(
        Engine::Ref<Engine::Object>(overlay), [overlay] { return overlay ? overlay->materialColor : Engine::Color{}; },
        [overlay](const Engine::Color& c) {
            if (overlay) overlay->materialColor = c;
        },
        Art::WithAlpha(endColor, 0.0f), duration);
    Engine::Ref<FocusSpotlight> ref(this);
    // Both tweens last for the same duration, so the end of the colour fade can stand for the end
    // of both.
    colorTween_->OnComplete([ref] {
        if (ref) ref->gameObject()->SetActive(false);
    });
}

void FocusSpotlight::Dismiss() {
    FadeOut();
    if (!onClose_) return;
    if (dismissOnBackkey_) RemoveBackKeyEntry();
    // The action is moved out and the member cleared before the call, so a second Dismiss during
    // the fade does not run it again, and an action that calls Focus can store a new one without
    // it being wiped afterwards. It runs as the fade starts, not when it ends.
    auto close = std::move(onClose_);
    onClose_ = nullptr;
    close();
}

void FocusSpotlight::KillTweens() {
    if (sizeTween_) sizeTween_->Kill();
    if (colorTween_) colorTween_->Kill();
    sizeTween_.reset();
    colorTween_.reset();
}

void FocusSpotlight::RemoveBackKeyEntry() {
    // Zero means no entry. Resetting the handle below lets FadeOut, Focus and OnDestroy each call
    // this without checking first.
    if (backKeyHandle_ == 0) return;
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = 0;
}

void FocusSpotlight::OnDestroy() {
    KillTweens();
    RemoveBackKeyEntry();
}

}  // namespace Quintara::Tutorial
