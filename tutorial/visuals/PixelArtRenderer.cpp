/*
 * Builds the picture on its card and drives it through three animator states: drawing, idling and
 * dismissing. The animator's clips do the visible work by calling Pose, which sets how much of the
 * picture shows, its opacity and its scale. Draw starts the first state, and the drawing passes
 * into the idle loop by itself. Close sets the Dismiss trigger, waits until the dismiss state has
 * played out and then deactivates the object, ready for another Draw.
 */
#include "tutorial/visuals/PixelArtRenderer.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Easing.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/async/ConditionalAwaiter.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "tutorial/visuals/PixelArtPicture.h"

namespace Quintara::Tutorial {

namespace {

constexpr float kDrawSeconds = 3.0f;
constexpr float kDismissSeconds = 0.5f;
constexpr Engine::Vector2 kPictureSize{640.0f, 640.0f};
constexpr float kCardPadding = 56.0f;

Engine::AnimationClip Clip(std::string name, float length, bool loop,
                           std::function<void(Engine::GameObject&, float)> sample) {
    Engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.sample = std::move(sample);
    return clip;
}

// Every clip goes through here and sets all three values, so no state inherits a leftover from the
// one before it. The fraction is scaled by the picture's own count: 0.5 of 200 squares sets
// `revealed` to 100.
void Pose(Engine::GameObject& object, float revealedFraction, float alpha, float scale) {
    if (auto* picture = object.GetComponentInChildren<PixelArtPicture>(true))
        picture->revealed = revealedFraction * static_cast<float>(picture->PixelCount());
    if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
    object.rectTransform.localScale = {scale, scale};
}

// The drawing (every pixel in drawing order over kDrawSeconds), the finished picture breathing,
// and the dismiss (it shrinks away); "Dismiss" leads from either of the first two to the last.
std::shared_ptr<const Engine::AnimatorController> PixelArtController() {
    // Built on the first call and shared by all renderers. That works because the clips capture
    // nothing and pose only the object they are handed.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger("Dismiss");
        c->AddState(PixelArtRenderer::DrawState,
                    Clip(PixelArtRenderer::DrawState, kDrawSeconds, false, [](Engine::GameObject& o, float t) {
                        // Halfway, at 1.5 s, half the squares show, and the eased scale is 0.96 +
                        // 0.04 * 0.75 = 0.99. The clamp holds the finished pose if the clip is
                        // sampled past its length.
                        const float k = std::min(1.0f, t / kDrawSeconds);
                        Pose(o, k, 1, 0.96f + 0.04f * Engine::Easing::Evaluate(Engine::Ease::OutQuad, k));
                    }));
        c->AddState(PixelArtRenderer::IdleState,
                    Clip(PixelArtRenderer::IdleState, 1.6f, true, [](Engine::GameObject& o, float t) {
                        // A triangle wave: the scale climbs from 1 to 1.015 at 0.8 s and is back
                        // at 1 by 1.6 s, so the loop restarts without a jump.
                        const float k = t / 1.6f;
                        Pose(o, 1, 1, 1.0f + 0.015f * (k < 0.5f ? k * 2 : (1 - k) * 2));
                    }));
        c->AddState(PixelArtRenderer::DismissState,
                    Clip(PixelArtRenderer::DismissState, kDismissSeconds, false, [](Engine::GameObject& o, float t) {
                        // InBack goes below 0 at first, so the picture swells slightly before it
                        // shrinks to 0.4, while the opacity falls evenly to 0. The reveal is fixed
                        // at 1, so a dismiss during the drawing shows the complete picture at
                        // once.
                        const float k =
                            Engine::Easing::Evaluate(Engine::Ease::InBack, std::min(1.0f, t / kDismissSeconds));
                        Pose(o, 1, 1 - std::min(1.0f, t / kDismissSeconds), 1 - 0.6f * k);
                    }));
        // Dismiss has no way out through a transition: it stays at its end, where Close looks for
        // it, until Draw plays the first state again.
        c->AddTransition(PixelArtRenderer::DrawState, PixelArtRenderer::IdleState).WithExitTime(1.0f);
        c->AddTransition(PixelArtRenderer::DrawState, PixelArtRenderer::DismissState).When("Dismiss");
        c->AddTransition(PixelArtRenderer::IdleState, PixelArtRenderer::DismissState).When("Dismiss");
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

}  // namespace

PixelArtRenderer::PixelArtRenderer() : Dismiss(Engine::Animator::StringToHash("Dismiss")) {}

PixelArtRenderer& PixelArtRenderer::Create(Engine::GameObject& parent, std::shared_ptr<const Engine::Texture> texture) {
    auto* object = Engine::GameObject::Create("PixelArtRenderer", &parent);
    object->rectTransform.sizeDelta = kPictureSize;
    object->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    auto* renderer = object->AddComponent<PixelArtRenderer>();
    // The picture on a white card, in the look of the board's.
    auto* card = Engine::GameObject::Create("Card", object);
    card->rectTransform.anchorMin = {0, 0};
    card->rectTransform.anchorMax = {1, 1};
    // Added to the stretched size, this makes the card 752 by 768 around the 640 picture. Together
    // with the shift of 8 down, the margin is 56 above and 72 below, the extra 16 being for the
    // shadow.
    card->rectTransform.sizeDelta = {kCardPadding * 2, kCardPadding * 2 + 16};
    card->rectTransform.anchoredPosition = {0, -8};  // the panel's shadow lies below its face
    auto* cardImage = card->AddComponent<Engine::Image>();
    cardImage->sprite = Art::UiSprites::Get(Art::UiSpriteNames::Panel);
    // Slicing needs a sprite; without one the card falls back to a plain rectangle.
    cardImage->type = cardImage->sprite ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
    cardImage->color = Art::UiStyle::Board;
    cardImage->raycastTarget = false;
    auto* art = &UI::Stretched(*object, "Picture");
    auto* picture = art->AddComponent<PixelArtPicture>();
    picture->raycastTarget = false;
    picture->SetPicture(std::move(texture));
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->SetController(PixelArtController());
    renderer->pixelArtAnimator = Engine::Ref<Engine::Animator>(animator);
    renderer->picture = Engine::Ref<PixelArtPicture>(picture);
    object->SetActive(false);
    return *renderer;
}

void PixelArtRenderer::Draw() {
    gameObject()->SetActive(true);
    if (pixelArtAnimator && pixelArtAnimator->controller()) {
        // A Dismiss still set from an earlier Close would otherwise send the new drawing straight
        // into its dismiss.
        pixelArtAnimator->ResetTrigger(Dismiss);
        pixelArtAnimator->Play(DrawState);
    }
}

KVKit::Task<void> PixelArtRenderer::Close() {
    // The object can be destroyed while this waits, so everything after the wait goes through
    // these references instead of `this`.
    Engine::Ref<PixelArtRenderer> self(this);
    Engine::Ref<Engine::Animator> animator = pixelArtAnimator;
    // A picture that is not showing has nothing to dismiss.
    if (!IsActiveAndEnabled() || !animator || !animator->controller()) {
        if (self) gameObject()->SetActive(false);
        co_return;
    }
    animator->SetTrigger(Dismiss);
    // The dismiss itself must have played out: the state before it may be a loop already past 1.
    auto dismissed = [self, animator] {
        // A renderer destroyed or switched off meanwhile counts as dismissed; otherwise its state
        // would never get to the end and the caller would wait on.
        if (!self || !animator || !self->IsActiveAndEnabled()) return true;
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        return state.IsName(DismissState) && state.normalizedTime >= 1.0f;
    };
    KVKit::AsyncTools::ConditionalAwaiter played(dismissed, 100);
    co_await played;
    if (self) self->gameObject()->SetActive(false);
}

}  // namespace Quintara::Tutorial
