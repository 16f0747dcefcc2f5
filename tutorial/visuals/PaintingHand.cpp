/*
 * Builds the demonstration hand and plays it as one timed sequence over a row of cell views. An
 * animator controller shared by the hands turns triggers into poses, while the sequence decides
 * when each trigger fires, when the hand slides and when a cell changes its look. MoveOnCells
 * stops the running sequence, resets the animator, stores the cells and clue, then has a builder
 * append the steps in playing order. Hand positions are worked out while building; the appended
 * callbacks run later, so they hold Refs and check them before use. Both kinds of demonstration
 * end in the finish callback and then Close.
 */
#include "tutorial/visuals/PaintingHand.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/scene/ClassicNonogramClueHolderGraphics.h"
#include "puzzle/scene/NonogramCellGraphics.h"
#include "tutorial/visuals/UiPlacement.h"

namespace Quintara::Tutorial {

namespace {

using Art::UiSpriteNames;
using Nonogram::NonogramCellState;

// Seconds for one slide, whatever the distance, so the hand moves faster between cells that lie
// further apart.
constexpr float kMoveSeconds = 0.25f;
// The hand art (160x192) hangs from its fingertip at (72, 10) from its top left.
constexpr Engine::Vector2 kArtSize{160.0f, 192.0f};
// From fingertip to art centre, with y pointing up: the centre of the 160x192 art is (80, 96) from
// its top left, so it lies 8 to the right of the fingertip and 86 below it, giving (8, -86).
constexpr Engine::Vector2 kArtOffset{80.0f - 72.0f, -(96.0f - 10.0f)};
constexpr float kRingSize = 128.0f;
// HandPress ends at this scale, HandHold keeps it and HandLift starts from it, so the three looks
// join without a jump.
constexpr float kPressedScale = 0.88f;

// Poses the hand: its art's opacity, scale and offset, which art, and the touch ring under the
// fingertip (opacity, size as a fraction).
void Pose(Engine::GameObject& hand, float alpha, float scale, Engine::Vector2 offset, bool thumb, float ring,
          float ringScale) {
    // Opacity, scale, offset, sprite and ring are all written on each call, so a look entered from
    // any other look leaves nothing of the earlier pose behind.
    if (auto* group = hand.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
    // The children are found by name, so these names must match the ones Create gives them; a part
    // that isn't found is left out of the pose.
    if (auto* art = hand.FindChild("Art")) {
        art->rectTransform.localScale = {scale, scale};
        art->rectTransform.anchoredPosition = kArtOffset + offset;
        if (auto* image = art->GetComponent<Engine::Image>()) {
            image->sprite = Art::UiSprites::Get(thumb ? UiSpriteNames::TutorialHandThumb : UiSpriteNames::Hand);
        }
    }
    if (auto* ringObject = hand.FindChild("Ring")) {
        ringObject->rectTransform.localScale = {ringScale, ringScale};
        if (auto* image = ringObject->GetComponent<Engine::Image>()) image->color.a = ring;
    }
}

float Ease(Engine::Ease ease, float t, float length) {
    // The cap at 1 holds the end pose if a sample arrives past the clip's length. For example, t =
    // 0.4 in a 0.35 second clip still evaluates the curve at 1.
    return Engine::Easing::Evaluate(ease, std::min(1.0f, t / length));
}

// The sample function gets the posed object and the time in seconds. The lengths written inside
// the samples below repeat the clip's own length, so change both together.
Engine::AnimationClip Clip(std::string name, float length, bool loop,
                           std::function<void(Engine::GameObject&, float)> sample) {
    Engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.sample = std::move(sample);
    return clip;
}

// A state that holds one pose: the animator resting in it asks for no frames.
Engine::AnimationClip Still(Engine::AnimationClip clip) {
    clip.still = true;
    return clip;
}

// The hand's looks: hidden, coming on, idling, pressing down and holding, thumbs up, lifting
// off, going off. Each trigger leads to its look from any state.
std::shared_ptr<const Engine::AnimatorController> HandController() {
    // Built once, on the first call, and shared as const by the hands. That works because the
    // samples capture nothing and get the hand to pose as an argument.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        for (const char* trigger : {"HandTap", "HandTapped", "HandOn", "HandOff", "HandThumb", "HandIdle"})
            c->AddTrigger(trigger);
        c->AddState("HandHidden", Still(Clip("HandHidden", 1.0f, true,
                                             [](Engine::GameObject& h, float) { Pose(h, 0, 1, {}, false, 0, 1); })));
        c->AddState("HandComeOn", Clip("HandComeOn", 0.35f, false, [](Engine::GameObject& h, float t) {
                        const float k = Ease(Engine::Ease::OutQuad, t, 0.35f);
                        // Comes in from 48 right and 64 below at 1.15 times its size, and settles
                        // on the fingertip point as k reaches 1. HandGoOff leaves along the same
                        // path.
                        Pose(h, k, 1.15f - 0.15f * k, Engine::Vector2{48, -64} * (1 - k), false, 0, 1);
                    }));
        c->AddState("HandIdling", Clip("HandIdling", 1.2f, true, [](Engine::GameObject& h, float t) {
                        // Runs 0, 1, 0 over the 1.2 seconds, so the loop has no seam: at t = 0.6
                        // the art is 8 units up, and at both ends it is back at rest.
                        const float bob = 0.5f - 0.5f * std::cos(t / 1.2f * 2 * std::numbers::pi_v<float>);
                        Pose(h, 1, 1, {0, 8 * bob}, false, 0, 1);
                    }));
        c->AddState("HandPress", Clip("HandPress", 0.25f, false, [](Engine::GameObject& h, float t) {
                        const float k = Ease(Engine::Ease::OutQuad, t, 0.25f);
                        // Ends at scale 0.88, ring opacity 0.7 and ring size 1, which are the
                        // values HandHold starts from at pulse 0.
                        Pose(h, 1, 1 - (1 - kPressedScale) * k, {}, false, 0.7f * k, 0.4f + 0.6f * k);
                    }));
        c->AddState("HandHold", Clip("HandHold", 0.8f, true, [](Engine::GameObject& h, float t) {
                        const float pulse = 0.5f - 0.5f * std::cos(t / 0.8f * 2 * std::numbers::pi_v<float>);
                        // Halfway through, at t = 0.4, the pulse is 1: the ring has faded to 0.5
                        // and grown to 1.08 while the hand itself stays still.
                        Pose(h, 1, kPressedScale, {}, false, 0.7f - 0.2f * pulse, 1 + 0.08f * pulse);
                    }));
        c->AddState("HandThumbsUp", Clip("HandThumbsUp", 0.4f, false, [](Engine::GameObject& h, float t) {
                        // OutBack overshoots 1 before it settles, so the thumb grows from 0.6 to
                        // slightly more than full size and then drops back to 1.
                        const float k = Ease(Engine::Ease::OutBack, t, 0.4f);
                        Pose(h, 1, 0.6f + 0.4f * k, {}, true, 0, 1);
                    }));
        c->AddState("HandThumbHold", Still(Clip("HandThumbHold", 1.0f, true,
                                                [](Engine::GameObject& h, float) { Pose(h, 1, 1, {}, true, 0, 1); })));
        c->AddState("HandLift", Clip("HandLift", 0.2f, false, [](Engine::GameObject& h, float t) {
                        const float k = Ease(Engine::Ease::OutQuad, t, 0.2f);
                        Pose(h, 1, kPressedScale + (1 - kPressedScale) * k, {}, false, 0, 1);
                    }));
        c->AddState("HandGoOff", Clip("HandGoOff", 0.3f, false, [](Engine::GameObject& h, float t) {
                        const float k = Ease(Engine::Ease::InQuad, t, 0.3f);
                        Pose(h, 1 - k, 1, Engine::Vector2{48, -64} * k, false, 0, 1);
                    }));
        const std::pair<const char*, const char*> looks[] = {{"HandOn", "HandComeOn"},   {"HandIdle", "HandIdling"},
                                                             {"HandTap", "HandPress"},   {"HandThumb", "HandThumbsUp"},
                                                             {"HandTapped", "HandLift"}, {"HandOff", "HandGoOff"}};
        for (const auto& [trigger, state] : looks) c->AddTransition("", state).When(trigger);
        // One-shot looks pass on by themselves once played through, without a trigger: coming on
        // and lifting lead to idling, pressing to holding, the thumb to its still pose, going off
        // to hidden.
        c->AddTransition("HandComeOn", "HandIdling").WithExitTime(1.0f);
        c->AddTransition("HandPress", "HandHold").WithExitTime(1.0f);
        c->AddTransition("HandThumbsUp", "HandThumbHold").WithExitTime(1.0f);
        c->AddTransition("HandLift", "HandIdling").WithExitTime(1.0f);
        c->AddTransition("HandGoOff", "HandHidden").WithExitTime(1.0f);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

}  // namespace

// The ids are hashes of the trigger names, so each string must be spelled exactly as in
// HandController.
PaintingHand::PaintingHand()
    : HandTap(Engine::Animator::StringToHash("HandTap")),
      HandTapped(Engine::Animator::StringToHash("HandTapped")),
      HandOn(Engine::Animator::StringToHash("HandOn")),
      HandOff(Engine::Animator::StringToHash("HandOff")),
      HandThumb(Engine::Animator::StringToHash("HandThumb")),
      HandIdle(Engine::Animator::StringToHash("HandIdle")) {}

PaintingHand& PaintingHand::Create(Engine::GameObject& parent) {
    auto* object = &UI::Stretched(parent, "PaintingHand");
    auto* hand = object->AddComponent<PaintingHand>();

    // The moving hand is a point at the fingertip; its art and touch ring hang from it.
    auto* handObject = Engine::GameObject::Create("HandObject", object);
    handObject->rectTransform.sizeDelta = {0, 0};
    // The hand passes over the cells it demonstrates on, so neither it nor its images may catch
    // touches meant for what lies below.
    handObject->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    auto* ring = Engine::GameObject::Create("Ring", handObject);
    ring->rectTransform.sizeDelta = {kRingSize, kRingSize};
    auto* ringImage = ring->AddComponent<Engine::Image>();
    ringImage->sprite = Art::UiSprites::Get(UiSpriteNames::TouchRing);
    // Starts with zero opacity; Pose later changes only the alpha, so the accent colour set here
    // stays.
    ringImage->color = Engine::Color{Art::UiStyle::Accent.r, Art::UiStyle::Accent.g, Art::UiStyle::Accent.b, 0};
    ringImage->raycastTarget = false;
    auto* art = Engine::GameObject::Create("Art", handObject);
    art->rectTransform.sizeDelta = kArtSize;
    art->rectTransform.anchoredPosition = kArtOffset;
    auto* artImage = art->AddComponent<Engine::Image>();
    artImage->sprite = Art::UiSprites::Get(UiSpriteNames::Hand);
    artImage->preserveAspect = true;
    artImage->raycastTarget = false;
    auto* animator = handObject->AddComponent<Engine::Animator>();
    animator->SetController(HandController());

    hand->handObject = Engine::Ref<Engine::GameObject>(handObject);
    hand->handAnimator = Engine::Ref<Engine::Animator>(animator);
    object->SetActive(false);
    return *hand;
}

void PaintingHand::MoveOnCells(const std::vector<Nonogram::NonogramCellGraphics*>& cells,
                               Nonogram::ClassicNonogramClueHolderGraphics* clue, bool multiSegmentAnimation,
                               std::function<void()> onFinishedTween, bool preventClueColorize) {
    // A demonstration still playing gives way to the new one.
    KillSequence();
    onFinishedTween_ = std::move(onFinishedTween);
    gameObject()->SetActive(true);
    if (handAnimator && handAnimator->controller()) {
        // Triggers set by a stopped demonstration but not yet consumed would otherwise start a
        // look in the new one, so the animator goes back to hidden and all six are cleared.
        handAnimator->Play("HandHidden");
        for (int trigger : {HandTap, HandTapped, HandOn, HandOff, HandThumb, HandIdle})
            handAnimator->ResetTrigger(trigger);
    }
    cellsToBePainted_.clear();
    // Kept as Refs, since a cell view may go while the sequence plays. A null cell keeps its place
    // in the list, so the indexes still match; the steps for it do nothing.
    for (auto* cell : cells) cellsToBePainted_.emplace_back(cell);
    clueGraphics_ = Engine::Ref<Nonogram::ClassicNonogramClueHolderGraphics>(clue);
    // The builders read the cells and clue stored just above, so those must be set first. The
    // two-stroke builder returns null for fewer than four cells, and then nothing plays.
    tweenSequence_ = multiSegmentAnimation ? BuildMultiSegment() : BuildFullLine(preventClueColorize);
    if (tweenSequence_) tweenSequence_->Play();
}

// Converts by reparenting: a helper object is laid over the target, then moved under the hand's
// own object keeping its place, and its anchored position there is the answer. The helper is made
// on first use and kept for later calls.
Engine::Vector2 PaintingHand::GetAnchoredPositionFrom(Engine::GameObject& target) {
    auto& own = *gameObject();
    if (!anchor_) {
        auto* made = Engine::GameObject::Create("HandAnchor", &own);
        made->rectTransform.sizeDelta = {0, 0};
        anchor_ = Engine::Ref<Engine::GameObject>(made);
    }
    auto& a = *anchor_;
    UiPlacement::SetParent(a, target, true);
    Engine::Vector2 size = target.rectTransform.sizeDelta;
    // Prefers the size the layout gives the target, as sizeDelta alone need not be the full size
    // of a stretched rectangle.
    if (auto space = Engine::RectLayout::SpaceOf(target)) size = space->rect.size();
    a.rectTransform.sizeDelta = size;
    a.rectTransform.localScale = {1, 1};
    a.rectTransform.anchoredPosition = {0, 0};
    UiPlacement::SetParent(a, own, true);
    return a.rectTransform.anchoredPosition;
}

void PaintingHand::AppendMove(Engine::Sequence& sequence, int cellIndex) {
    auto* cell = cellsToBePainted_[static_cast<std::size_t>(cellIndex)].Get();
    if (!cell || !handObject) return;
    // Fixed while the sequence is being built: a cell that moves during playback is not followed.
    const Engine::Vector2 to = GetAnchoredPositionFrom(*cell->gameObject());
    Engine::Ref<Engine::GameObject> hand = handObject;
    sequence.Append(Engine::Tweens::To<Engine::Vector2>(
        Engine::Ref<Engine::Object>(hand),
        [hand] { return hand ? hand->rectTransform.anchoredPosition : Engine::Vector2{}; },
        [hand](const Engine::Vector2& p) {
            // Rounded to whole units on each step of the slide.
            if (hand) hand->rectTransform.anchoredPosition = {std::round(p.x), std::round(p.y)};
        },
        to, kMoveSeconds));
}

void PaintingHand::AppendTrigger(Engine::Sequence& sequence, int trigger) {
    Engine::Ref<Engine::Animator> animator = handAnimator;
    sequence.AppendCallback([animator, trigger] {
        if (animator) animator->SetTrigger(trigger);
    });
}

void PaintingHand::AppendPaint(Engine::Sequence& sequence, int cellIndex, bool painted) {
    // The callback holds its own Ref, so it doesn't depend on the cell list still being the same
    // when it runs.
    Engine::Ref<Nonogram::NonogramCellGraphics> cell = cellsToBePainted_[static_cast<std::size_t>(cellIndex)];
    sequence.AppendCallback([cell, painted] {
        if (cell) cell->SetVisualState(painted ? NonogramCellState::Painted : NonogramCellState::Blank, false);
    });
}

// Presses on the first cell, slides over the rest painting each on arrival, then returns from last
// to first. With five live cells: 2.25 seconds up to the first slide, 1.25 for four slides and one
// press, 1.5 for the thumb and 1.25 for the way back, 6.25 in all.
std::shared_ptr<Engine::Sequence> PaintingHand::BuildFullLine(bool preventClueColorize) {
    auto sequence = Engine::Tweens::NewSequence();
    const int n = static_cast<int>(cellsToBePainted_.size());
    // Over no cells the hand shows and nothing moves.
    if (n == 0) return sequence;
    if (auto* first = cellsToBePainted_[0].Get(); first && handObject)
        handObject->rectTransform.anchoredPosition = GetAnchoredPositionFrom(*first->gameObject());
    Engine::Ref<Nonogram::ClassicNonogramClueHolderGraphics> clue = clueGraphics_;
    AppendTrigger(*sequence, HandOn);
    sequence->AppendInterval(1.0f);
    AppendTrigger(*sequence, HandTap);
    // As long as the HandPress clip, so the cell is painted when the finger is fully down.
    sequence->AppendInterval(0.25f);
    AppendPaint(*sequence, 0, true);
    sequence->AppendInterval(0.5f);
    AppendTrigger(*sequence, HandIdle);
    sequence->AppendInterval(0.5f);
    for (int i = 1; i < n; ++i) {
        AppendMove(*sequence, i);
        // The hand went idle after the first cell, so it presses again on the second and then
        // stays down for the rest of the line.
        if (i == 1) {
            AppendTrigger(*sequence, HandTap);
            sequence->AppendInterval(0.25f);
        }
        AppendPaint(*sequence, i, true);
    }
    AppendTrigger(*sequence, HandThumb);
    if (!preventClueColorize) {
        sequence->AppendCallback([clue] {
            if (clue) clue->ApplySolvedColor();
        });
    }
    sequence->AppendInterval(1.5f);
    sequence->AppendCallback([clue] {
        if (clue) clue->ApplyInitialStateColor();
    });
    AppendTrigger(*sequence, HandTapped);
    for (int i = n - 1; i >= 0; --i) {
        AppendMove(*sequence, i);
        AppendPaint(*sequence, i, false);
    }
    AppendTrigger(*sequence, HandOff);
    Engine::Ref<PaintingHand> self(this);
    sequence->AppendCallback([self] {
        if (!self) return;
        // Called through a copy, because the callback may replace the stored function or destroy
        // this hand while it runs; self is checked again afterwards for the same reason.
        auto finished = self->onFinishedTween_;
        if (finished) finished();
        if (self) self->Close();
    });
    return sequence;
}

// Paints cells 0 and 1 as one stroke and 2 and 3 as another, lifting in between. With four live
// cells it takes 5.75 seconds up to the way back and 1 more for that. Cells beyond the fourth
// aren't painted, but the way back still passes over them.
std::shared_ptr<Engine::Sequence> PaintingHand::BuildMultiSegment() {
    const int n = static_cast<int>(cellsToBePainted_.size());
    if (n < 4) {
        // Two strokes of two cells each need four cells: nothing is shown.
        Engine::Debug::LogError("[PaintingHand] The two-stroke demonstration needs four cells or more, got " +
                                std::to_string(n) + ".");
        gameObject()->SetActive(false);
        return nullptr;
    }
    auto sequence = Engine::Tweens::NewSequence();
    if (auto* first = cellsToBePainted_[0].Get(); first && handObject)
        handObject->rectTransform.anchoredPosition = GetAnchoredPositionFrom(*first->gameObject());
    Engine::Ref<Nonogram::ClassicNonogramClueHolderGraphics> clue = clueGraphics_;
    AppendTrigger(*sequence, HandOn);
    sequence->AppendInterval(1.0f);
    AppendTrigger(*sequence, HandTap);
    sequence->AppendInterval(0.25f);
    AppendPaint(*sequence, 0, true);
    sequence->AppendInterval(0.25f);
    AppendMove(*sequence, 1);
    AppendPaint(*sequence, 1, true);
    AppendTrigger(*sequence, HandIdle);
    sequence->AppendInterval(1.0f);
    AppendMove(*sequence, 2);
    AppendTrigger(*sequence, HandTap);
    sequence->AppendInterval(0.25f);
    AppendPaint(*sequence, 2, true);
    sequence->AppendInterval(0.25f);
    AppendMove(*sequence, 3);
    AppendPaint(*sequence, 3, true);
    AppendTrigger(*sequence, HandOff);
    // HandGoOff takes 0.3 seconds, so the pointing hand is gone before the thumb appears at full
    // opacity.
    sequence->AppendInterval(0.5f);
    AppendTrigger(*sequence, HandThumb);
    sequence->AppendCallback([clue] {
        if (clue) clue->ApplySolvedColor();
    });
    sequence->AppendInterval(1.5f);
    sequence->AppendCallback([clue] {
        if (clue) clue->ApplyInitialStateColor();
    });
    AppendTrigger(*sequence, HandTapped);
    for (int i = n - 1; i >= 0; --i) {
        AppendMove(*sequence, i);
        AppendPaint(*sequence, i, false);
    }
    AppendTrigger(*sequence, HandOff);
    Engine::Ref<PaintingHand> self(this);
    sequence->AppendCallback([self] {
        if (!self) return;
        auto finished = self->onFinishedTween_;
        if (finished) finished();
        if (self) self->Close();
    });
    return sequence;
}

// May be called midway or by the sequence's own last step. Called midway, it doesn't run the
// finish callback.
void PaintingHand::Close() {
    for (const auto& cell : cellsToBePainted_)
        if (cell) cell->SetVisualState(NonogramCellState::Blank, true);
    KillSequence();
    gameObject()->SetActive(false);
}

bool PaintingHand::IsPlaying() const { return tweenSequence_ && tweenSequence_->IsPlaying(); }

void PaintingHand::KillSequence() {
    // The false stops the sequence where it stands instead of running it to its end. The pointer
    // is kept, so later calls rely on the IsActive check.
    if (tweenSequence_ && tweenSequence_->IsActive()) tweenSequence_->Kill(false);
}

void PaintingHand::OnDestroy() { KillSequence(); }

}  // namespace Quintara::Tutorial
