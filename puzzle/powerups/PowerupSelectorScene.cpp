/*
 * Builds the powerup carousel's scene objects in code and hands them to PowerupSelectorView
 * through its references. Build makes a hidden selector, holding a dimmed background and the card,
 * and next to it the access button, which is not hidden with the selector. Three animator
 * controllers turn the icon row, swap the names and scale the access button, while two timelines
 * show and hide the selector as a whole. The layout and the turning clips read the same slot
 * poses, so a turn starts and ends exactly on resting places.
 */
#include "puzzle/powerups/PowerupSelectorScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Easing.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectAnchors.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/audio/SoundComponent.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/hud/LevelHud.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/powerups/PowerupTypeInfo.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "startup/constants/GenericSounds.h"

namespace Quintara::Nonogram {

using namespace UI;
using Art::UiSpriteNames;
using Art::UiStyle;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

constexpr int kSelectorSortingOrder = 40;  // over the level, under the powerup effects and popups
// The access button's centre over the screen's bottom edge; the card over it, across the screen.
constexpr float kAccessY = LevelHud::BottomBarHeight + UiStyle::HudGap + UiStyle::IconButtonSize / 2;
constexpr float kCardHeight = 640;
// kAccessY is the access button's centre, so half the button's size and one gap put the card's
// lower edge just above it.
constexpr float kCardBottom = kAccessY + UiStyle::IconButtonSize / 2 + UiStyle::HudGap;
constexpr float kRise = 96;  // how far the card rises while it opens
constexpr float kTransitionSeconds = 0.25f;
constexpr float kRotationSeconds = 0.22f;
constexpr float kLabelSeconds = 0.12f;

// The five icon slots at rest, left to right: position, scale and opacity.
struct SlotPose {
    float x, scale, alpha;
};
// The two outer poses have opacity 0: their icons are already in place and fade in when a turn
// moves them inward. The order has to match the row's children, which PoseRow pairs with these
// entries by index.
constexpr std::array<SlotPose, PowerupSelectorView::SlotCount> kSlots = {
    {{-440, 0.55f, 0.0f}, {-258, 0.85f, 0.8f}, {0, 1.45f, 1.0f}, {258, 0.85f, 0.8f}, {440, 0.55f, 0.0f}}};
// Bands across the card from its top: the icons (the arrows at its ends) and the names under them.
constexpr float kIconsTop = 40, kIconsHeight = 260, kLabelsTop = 248, kLabelsHeight = 160;
// The icons' middle over the card's middle.
constexpr float kIconsY = kCardHeight / 2 - kIconsTop - kIconsHeight / 2;

// Opacity goes into the image's alpha and leaves the rest of its colour alone; a slot without an
// Image is only moved and scaled.
void Pose(Engine::GameObject& slot, const SlotPose& pose) {
    slot.rectTransform.anchoredPosition = {pose.x, 0};
    slot.rectTransform.localScale = {pose.scale, pose.scale};
    if (auto* image = slot.GetComponent<Engine::Image>()) image->color.a = pose.alpha;
}

// The icon row moving one slot over `k` (0..1): +1 brings the next powerup to the middle.
void PoseRow(Engine::GameObject& row, int direction, float k) {
    // Ends at the shorter of the two lists, so a child beyond the fifth keeps its pose and a
    // missing one is not read.
    for (int i = 0; i < row.childCount() && i < PowerupSelectorView::SlotCount; ++i) {
        const SlotPose& from = kSlots[i];
        // Direction +1 sends slot 3 to slot 2. Halfway, at k = 0.5, that icon stands at x 129 with
        // scale 1.15 and opacity 0.9. The clamp lets slot 0 stay where it is instead of reading
        // index -1; with direction -1 it does the same for slot 4.
        const int to = std::clamp(i - direction, 0, PowerupSelectorView::SlotCount - 1);
        const SlotPose& target = kSlots[to];
        Pose(*row.GetChild(i), {from.x + (target.x - from.x) * k, from.scale + (target.scale - from.scale) * k,
                                from.alpha + (target.alpha - from.alpha) * k});
    }
}

// The samplers passed in divide their time by the clip's length where they need progress, so the
// time is in seconds and not a 0..1 share.
Engine::AnimationClip Clip(std::string name, float length, std::function<void(Engine::GameObject&, float)> sample) {
    Engine::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.sample = std::move(sample);
    return clip;
}

// The icon row's turning: each turn slides the row one slot, then tells the carousel.
std::shared_ptr<const Engine::AnimatorController> RotationController() {
    // Built on the first call and shared by later ones. The samplers must therefore keep nothing
    // about one particular row and work only on the object they are given.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger("ButtonNextPowerup");
        c->AddTrigger("ButtonPreviousPowerup");
        // Idle puts the icons back on their resting poses; with k = 0 the direction has no effect.
        // After a turn this jumps each icon back to its own slot, so the sprites have to be moved
        // on by one slot at that moment for the change to go unseen.
        c->AddState("Idle", Clip("Idle", 0.1f, [](Engine::GameObject& row, float) { PoseRow(row, 0, 0); }));
        for (int direction : {1, -1}) {
            const std::string name = direction > 0 ? "RotateNext" : "RotatePrevious";
            // The direction is captured by value because the sampler outlives this loop.
            c->AddState(name, Clip(name, kRotationSeconds, [direction](Engine::GameObject& row, float t) {
                            // The row is posed before the carousel is told, so OnRotationFrame
                            // finds this frame's poses already set.
                            PoseRow(row, direction,
                                    Engine::Easing::Evaluate(Engine::Ease::OutQuad, t / kRotationSeconds));
                            // Passes the raw time and the length, not the eased progress, so the
                            // carousel can place its own moments within the turn.
                            if (auto* moments = row.GetComponent<PowerupSelectorButtonsGraphics>())
                                moments->OnRotationFrame(direction, t, kRotationSeconds);
                        }));
            // Both turns start from Idle only, so a turn cannot switch straight into another one;
            // the row passes through its resting poses in between.
            c->AddTransition("Idle", name).When(direction > 0 ? "ButtonNextPowerup" : "ButtonPreviousPowerup");
            // No trigger is needed here: the turn goes back to Idle by itself once its clip has
            // played.
            c->AddTransition(name, "Idle").WithExitTime(1.0f);
        }
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The offset moves the whole band of names, so each name keeps its own place inside it.
void FadeLabels(Engine::GameObject& labels, float alpha, float offset) {
    if (auto* group = labels.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
    labels.rectTransform.anchoredPosition.x = offset;
}

// The names under the icons: they slide out with a turn and come back with the new names.
std::shared_ptr<const Engine::AnimatorController> LabelController() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger("LabelNextPowerup");
        c->AddTrigger("LabelPreviousPowerup");
        c->AddTrigger("LabelResetPowerup");
        c->AddState("LabelShown", Clip("LabelShown", 0.1f, [](Engine::GameObject& o, float) { FadeLabels(o, 1, 0); }));
        // The cap keeps the opacity at 1 when the last sample comes later than the clip's end.
        c->AddState("LabelReveal", Clip("LabelReveal", kLabelSeconds, [](Engine::GameObject& o, float t) {
                        FadeLabels(o, std::min(1.0f, t / kLabelSeconds), 0);
                    }));
        for (int direction : {1, -1}) {
            const std::string name = direction > 0 ? "LabelOutNext" : "LabelOutPrevious";
            c->AddState(name, Clip(name, kLabelSeconds, [direction](Engine::GameObject& o, float t) {
                            const float k = std::min(1.0f, t / kLabelSeconds);
                            // The names leave in the direction the icons move: halfway through a
                            // turn to the next powerup they are at opacity 0.5 and 60 to the left,
                            // for the previous one 60 to the right.
                            FadeLabels(o, 1 - k, -direction * 120 * k);
                        }));
            c->AddTransition("LabelShown", name).When(direction > 0 ? "LabelNextPowerup" : "LabelPreviousPowerup");
            // There is no exit time on this transition, so the names stay faded out until
            // LabelResetPowerup is set. The new texts have to be written before that trigger, or
            // the old names would fade back in.
            c->AddTransition(name, "LabelReveal").When("LabelResetPowerup");
        }
        c->AddTransition("LabelReveal", "LabelShown").WithExitTime(1.0f);
        // A refresh without a turn shows the names as they are.
        c->AddTransition("LabelShown", "LabelShown").When("LabelResetPowerup");
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The access button: small while the carousel is closed, big while open, pressed under a finger;
// its second layer follows the button's interactable flag.
std::shared_ptr<const Engine::AnimatorController> AccessButtonController() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddBool("PowerupSelectorIsOpen");
        c->AddTrigger("PowerupPointerDown");
        c->AddTrigger("PowerupPointerUp");
        // Starts as true, so the second layer settles in its enabled state until the button
        // reports otherwise.
        c->AddBool(PowerupAccessButton::InteractableParameter, true);
        // Each state holds one fixed scale and ignores the clip's time; the size is captured by
        // value because the clip outlives this call.
        auto scale = [](const char* name, float s) {
            return Clip(name, 0.08f, [s](Engine::GameObject& o, float) { o.rectTransform.localScale = {s, s}; });
        };
        c->AddState(PowerupAccessButton::NormalSmall, scale(PowerupAccessButton::NormalSmall, 1.0f));
        c->AddState(PowerupAccessButton::PressedSmall, scale(PowerupAccessButton::PressedSmall, 0.92f));
        c->AddState(PowerupAccessButton::NormalBig, scale(PowerupAccessButton::NormalBig, 1.12f));
        c->AddState(PowerupAccessButton::PressedBig, scale(PowerupAccessButton::PressedBig, 1.02f));
        using B = PowerupAccessButton;
        // The open flag is tested only in the two normal states. If it changes while the button is
        // pressed, the button first waits for the pointer to go up and then changes size; being a
        // bool and not a trigger, the flag is still set by then.
        c->AddTransition(B::NormalSmall, B::PressedSmall).When("PowerupPointerDown");
        c->AddTransition(B::PressedSmall, B::NormalSmall).When("PowerupPointerUp");
        c->AddTransition(B::NormalSmall, B::NormalBig).When("PowerupSelectorIsOpen", true);
        c->AddTransition(B::NormalBig, B::PressedBig).When("PowerupPointerDown");
        c->AddTransition(B::PressedBig, B::NormalBig).When("PowerupPointerUp");
        c->AddTransition(B::NormalBig, B::NormalSmall).When("PowerupSelectorIsOpen", false);
        // The states of this layer carry no sampler, so they record whether the button is
        // interactable without disturbing the scale that the first layer sets.
        const int layer = c->AddLayer("Interaction");
        c->AddState(B::EnabledState, Engine::AnimationClip{B::EnabledState, 0.1f, false, {}}, layer);
        c->AddState(B::DisabledState, Engine::AnimationClip{B::DisabledState, 0.1f, false, {}}, layer);
        c->AddTransition(B::EnabledState, B::DisabledState, layer).When(B::InteractableParameter, false);
        c->AddTransition(B::DisabledState, B::EnabledState, layer).When(B::InteractableParameter, true);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Shows or hides the carousel over the clip: the background fades, the card rises and fades in.
class SelectorTransitionClip : public Engine::TimelineClipAsset {
public:
    explicit SelectorTransitionClip(bool showing) : opening(showing) {}
    bool opening;

    // Keeps its own copy of the direction, so a playing clip does not have to reach back to its
    // asset.
    class Behaviour : public Engine::TimelineClipBehaviour {
    public:
        explicit Behaviour(bool showing) : opening(showing) {}
        void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override {
            // Build binds the tracks to the selector; with no binding, or one that is not a
            // GameObject, the frame changes nothing.
            auto* root = dynamic_cast<Engine::GameObject*>(binding);
            if (!root) return;
            // A clip without length counts as finished, which also avoids dividing by zero.
            const float t = frame.duration > 0 ? static_cast<float>(frame.time / frame.duration) : 1.0f;
            // Closing runs the opening curve backwards. At t = 0.25 opening gives OutQuad(0.25) =
            // 0.4375, while closing gives OutQuad(0.75) = 0.9375, so it starts slowly and ends
            // fast.
            const float k = Engine::Easing::Evaluate(Engine::Ease::OutQuad, opening ? t : 1 - t);
            if (auto* group = root->GetComponent<Engine::CanvasGroup>()) group->alpha = k;
            // At k = 0 the card is 96 below its place, at k = 1 exactly on the height that
            // BuildCard gave it.
            if (auto* card = root->FindChild("Card"))
                card->rectTransform.anchoredPosition.y = kCardBottom - kRise * (1 - k);
        }
        bool opening;
    };
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector&) override {
        return std::make_unique<Behaviour>(opening);
    }
};

// Needs nothing beyond its base, since the clip's behaviour does the work on the bound object.
class SelectorTransitionTrack : public Engine::TimelineTrack {};

// One track with one clip over the whole 0.25 seconds. The track has no target yet: until Build
// binds it on the director, playing the timeline moves nothing.
std::shared_ptr<Engine::TimelineAsset> Transition(const char* name, bool opening) {
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = name;
    auto& track = timeline->AddTrack<SelectorTransitionTrack>("Selector");
    track.AddClip(std::make_shared<SelectorTransitionClip>(opening), 0.0, kTransitionSeconds);
    return timeline;
}

// The index selects the resting pose, which also replaces the position given to Element; the image
// keeps its proportions inside the 160 by 160 square.
Engine::Image& SlotImage(Engine::GameObject& row, const std::string& name, int index) {
    auto& slot = Element(row, name, {kSlots[index].x, 0}, {160, 160});
    auto& image = Fill(slot, Engine::Color::white());
    image.preserveAspect = true;
    Pose(slot, kSlots[index]);
    return image;
}

// Puts the activate button and the unlock information on the same spot.
// PowerupSelectorRules::Status sets their visibility flags as opposites, so a powerup shows one or
// the other.
void BuildActivateArea(Engine::GameObject& card, PowerupSelectorView& view) {
    constexpr float y = -190;
    auto& activate = TextButton(card, "ActivateButton", {0, y}, UiStyle::PopupButton, UiStyle::Primary, "",
                                UiStyle::ButtonSize, UiStyle::OnColour);
    view.activateButton = Engine::Ref<Engine::Button>(&activate);
    auto& face = Element(*activate.gameObject(), "Face", {0, UiStyle::ButtonFaceLift}, {540, 112});
    // One group over the label, the coin and the price lets a single alpha fade them together,
    // apart from the button's own image.
    face.AddComponent<Engine::CanvasGroup>();
    auto& use = LocalizedLabel(face, "Label", "PowerupSelectorUseLocaleKey", {-100, 0}, {300, 90}, UiStyle::ButtonSize,
                               UiStyle::OnColour, Face::Bold);
    use.wrap = false;
    Glyph(face, "Coin", UiSpriteNames::Coin, "\u25CF", {92, 0}, 72, Engine::Color::white());
    auto& price = Label(face, "Price", {186, 0}, {130, 80}, UiStyle::ButtonSize, UiStyle::OnColour, Face::Bold);
    view.priceText = Engine::Ref<Engine::Text>(&price);
    // Centred on the price at x 186, so the thin bar strikes it through while the run is free.
    auto& stroke = Element(face, "DiscountStroke", {186, 0}, {120, 8});
    Fill(stroke, UiStyle::OnColour);
    view.discountStroke = Engine::Ref<Engine::GameObject>(&stroke);
    // The free tag sits on the button's top right corner, over its edges.
    auto& tag = Element(*activate.gameObject(), "FreeTag", {}, {});
    RectAnchors::Pin(tag.rectTransform, TextAnchor::UpperRight, {200, 80}, {32, 52});
    SpriteImage(tag, UiSpriteNames::Chip, UiStyle::Success);
    LocalizedLabel(tag, "Label", "PowerupSelectorFreeLocaleKey", {0, 4}, {170, 56}, UiStyle::CaptionSize,
                   UiStyle::OnColour, Face::Bold)
        .wrap = false;
    view.freeTag = Engine::Ref<Engine::GameObject>(&tag);

    // In its place while locked: the stars that unlock it.
    auto& unlock = Element(card, "UnlockInfo", {0, y}, {600, 128});
    SpriteImage(unlock, UiSpriteNames::Chip, UiStyle::Locked);
    Glyph(unlock, "Lock", UiSpriteNames::IconLock, "\u25A0", {-236, 4}, 64, UiStyle::LockedInk);
    auto& caption = LocalizedLabel(unlock, "Caption", "PowerupSelectorUnlockLocaleKey", {-34, 4}, {330, 64},
                                   UiStyle::BodySize, UiStyle::Ink);
    caption.wrap = false;
    auto& stars = Label(unlock, "Stars", {172, 4}, {90, 64}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    Glyph(unlock, "Star", UiSpriteNames::Star, "\u2605", {240, 6}, 64, Engine::Color::white());
    auto* info = unlock.AddComponent<UnlockInfoGraphics>();
    info->starsToUnlock = Engine::Ref<Engine::Text>(&stars);
    view.unlockInfo = Engine::Ref<UnlockInfoGraphics>(info);
    // Both pieces share one place, so one has to start hidden; the carousel swaps them when the
    // current powerup is locked.
    unlock.SetActive(false);
}

// Fills the view's references as it goes, so the view can be used only after this has run. The
// card's parts are placed from its top down, within the bands defined above.
void BuildCard(Engine::GameObject& selector, PowerupSelectorView& view) {
    // The name and the place directly under the selector matter: the transition clip looks for a
    // child called "Card" and skips the rise when it finds none.
    auto& card = Element(selector, "Card", {}, {});
    RectAnchors::FillWidth(card.rectTransform, TextAnchor::LowerCenter, kCardHeight,
                           {.left = UiStyle::ScreenMargin, .right = UiStyle::ScreenMargin, .bottom = kCardBottom});
    SpriteImage(card, UiSpriteNames::Panel, UiStyle::Board, true);  // touches on the card stay on it

    // The icons turn about the band's middle; their places are the carousel's poses.
    auto& row = Element(card, "Icons", {}, {});
    RectAnchors::FillWidth(row.rectTransform, TextAnchor::UpperCenter, kIconsHeight, {.top = kIconsTop});
    // The creation order is the child order, and PoseRow gives child i the pose of slot i.
    // Reordering these lines, or adding another child before them, would send icons to the wrong
    // places during a turn.
    view.preloadedPreviousPowerupIcon = Engine::Ref<Engine::Image>(&SlotImage(row, "PreloadedPrevious", 0));
    view.previousPowerupIcon = Engine::Ref<Engine::Image>(&SlotImage(row, "Previous", 1));
    view.currentPowerupIcon = Engine::Ref<Engine::Image>(&SlotImage(row, "Current", 2));
    view.nextPowerupIcon = Engine::Ref<Engine::Image>(&SlotImage(row, "Next", 3));
    view.preloadedNextPowerupIcon = Engine::Ref<Engine::Image>(&SlotImage(row, "PreloadedNext", 4));
    auto* rotation = row.AddComponent<Engine::Animator>();
    rotation->SetController(RotationController());
    view.selectorAnimator = Engine::Ref<Engine::Animator>(rotation);
    // Has to sit on the same object as the animator, because the turning clips look for it on the
    // row they pose; elsewhere the carousel would not hear of a turn.
    row.AddComponent<PowerupSelectorButtonsGraphics>()->powerupSelectorGraphics =
        Engine::Ref<PowerupSelectorView>(&view);

    auto& labels = Element(card, "Labels", {}, {});
    RectAnchors::FillWidth(labels.rectTransform, TextAnchor::UpperCenter, kLabelsHeight, {.top = kLabelsTop});
    // The label clips fade the names through this group; without it they would slide but stay
    // fully visible.
    labels.AddComponent<Engine::CanvasGroup>();
    // The side names take the x of the neighbouring icons' slots and sit 76 higher than the
    // current name (64 against -12), under the smaller icons.
    view.previousPowerupLabel = Engine::Ref<Engine::Text>(
        &Label(labels, "Previous", {kSlots[1].x, 64}, {220, 56}, UiStyle::CaptionSize, UiStyle::InkSoft));
    view.currentPowerupLabel = Engine::Ref<Engine::Text>(
        &Label(labels, "Current", {0, -12}, {520, 72}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold));
    view.nextPowerupLabel = Engine::Ref<Engine::Text>(
        &Label(labels, "Next", {kSlots[3].x, 64}, {220, 56}, UiStyle::CaptionSize, UiStyle::InkSoft));
    auto* labelAnimator = labels.AddComponent<Engine::Animator>();
    labelAnimator->SetController(LabelController());
    view.labelAnimator = Engine::Ref<Engine::Animator>(labelAnimator);

    // The arrows at the ends of the icons' band.
    auto& navigation = Element(card, "Navigation", {}, {});
    constexpr float arrowInset = 16;
    RectAnchors::FillWidth(navigation.rectTransform, TextAnchor::UpperCenter, kIconsHeight,
                           {.left = arrowInset, .right = arrowInset, .top = kIconsTop});
    const Engine::Vector2 arrow{128, 128};
    auto& previous = IconButton(navigation, "PreviousButton", {}, UiSpriteNames::IconArrowLeft, UiStyle::Secondary,
                                UiStyle::Ink, {.size = arrow, .glyph = 72, .fallback = "\u2190"});
    // The empty position above is only a start: pinning sets the button at the band's left end, so
    // it follows the card's width.
    RectAnchors::Pin(previous.gameObject()->rectTransform, TextAnchor::MiddleLeft, arrow);
    view.previousButton = Engine::Ref<Engine::Button>(&previous);
    auto& next = IconButton(navigation, "NextButton", {}, UiSpriteNames::IconArrowRight, UiStyle::Secondary,
                            UiStyle::Ink, {.size = arrow, .glyph = 72, .fallback = "\u2192"});
    RectAnchors::Pin(next.gameObject()->rectTransform, TextAnchor::MiddleRight, arrow);
    view.nextButton = Engine::Ref<Engine::Button>(&next);
    view.navigationsButtons = Engine::Ref<Engine::GameObject>(&navigation);

    // kIconsY is 640 / 2 - 40 - 260 / 2 = 150, so the button's centre is at y 250. The current
    // icon is 160 * 1.45 = 232 wide and ends at x 116, which puts the button on its upper right
    // corner.
    view.powerupInfoButton = Engine::Ref<Engine::Button>(
        &IconButton(card, "InfoButton", {132, kIconsY + 100}, UiSpriteNames::IconInfo, UiStyle::Accent,
                    UiStyle::OnColour, {.size = {104, 104}, .glyph = 56, .fallback = "i"}));

    BuildActivateArea(card, view);

    // The video offer: present, never entered in this edition.
    auto& ad = TextButton(card, "AdOfferButton", {0, kCardHeight / 2 + 70}, {300, 110}, UiStyle::Accent, "",
                          UiStyle::BodySize, UiStyle::OnColour);
    // The button's centre is at y 640 / 2 + 70 = 390, so with its height of 110 it floats 15 above
    // the card's top edge.
    view.adOfferButton = Engine::Ref<Engine::Button>(&ad);
    view.adOfferText = Engine::Ref<Engine::Text>(&Label(*ad.gameObject(), "Text", {0, UiStyle::ButtonFaceLift},
                                                        {240, 64}, UiStyle::BodySize, UiStyle::OnColour, Face::Bold));
    ad.gameObject()->SetActive(false);
}

// The button is a child of the root and not of the selector, so it neither fades nor disappears
// with the carousel that it opens.
void BuildAccessButton(Engine::GameObject& root, PowerupSelectorView& view) {
    // At the bottom right corner over the bar; placed by its centre, which it swells about.
    auto& button = IconButton(root, "AccessButton", {-(UiStyle::ScreenMargin + UiStyle::IconButtonSize / 2), kAccessY},
                              UiSpriteNames::IconPowerup, UiStyle::Accent, UiStyle::OnColour,
                              {.fallback = "\u2726", .anchor = {1, 0}});
    auto& object = *button.gameObject();
    auto* animator = object.AddComponent<Engine::Animator>();
    animator->SetController(AccessButtonController());
    auto* sound = object.AddComponent<Audio::SoundComponent>();
    sound->soundNames = {{Constants::GenericSounds::PopupOpen}};
    auto* access = object.AddComponent<PowerupAccessButton>();
    access->selectorGraphics = Engine::Ref<PowerupSelectorView>(&view);
    // The access component and the view get the same animator, so parameters set by either one act
    // on the same states.
    access->animator = Engine::Ref<Engine::Animator>(animator);
    // The alert badge: a powerup newly unlocked and not read about yet.
    auto& badge = Element(object, "Alert", {58, 62}, {56, 56});
    Label(badge, "Dot", {0, 0}, {72, 72}, 64, UiStyle::Danger, Face::Bold).text = "\u25CF";
    Label(badge, "Mark", {0, 2}, {40, 44}, UiStyle::CaptionSize, UiStyle::OnColour, Face::Bold).text = "!";
    access->alertIcon = Engine::Ref<Engine::GameObject>(&badge);
    // Starts hidden; PowerupSelectorRules::BadgeVisible holds the condition for showing it.
    badge.SetActive(false);
    view.powerupAccessButton = Engine::Ref<Engine::Button>(&button);
    view.accessButtonGraphics = Engine::Ref<PowerupAccessButton>(access);
    view.accessButtonAnimator = Engine::Ref<Engine::Animator>(animator);
}

}  // namespace

// Makes new configs on each call, in the order of PowerupTypeInfo::Names and not in carousel
// order. Locale key and icons are derived from the type's name: a name X gives the key
// "PowerupXNameLocaleKey", so renaming a type also needs new texts and sprites.
std::vector<std::shared_ptr<PowerupConfig>> PowerupSelectorScene::PowerupConfigs() {
    std::vector<std::shared_ptr<PowerupConfig>> configs;
    for (const auto& [type, name] : PowerupTypeInfo::Names()) {
        auto config = std::make_shared<PowerupConfig>(type);
        config->NameLocaleKey = "Powerup" + name + "NameLocaleKey";
        config->UnlockedIcon = std::string(UiSpriteNames::PowerupIcon(name, false));
        config->LockedIcon = std::string(UiSpriteNames::PowerupIcon(name, true));
        configs.push_back(std::move(config));
    }
    return configs;
}

// Assembles the whole carousel under the canvas root and returns the view, which belongs to the
// object created here. The selector has to exist before the timelines are bound, since it is their
// target.
PowerupSelectorView& PowerupSelectorScene::Build(Engine::GameObject& canvasRoot, NonogramGraphics& screen,
                                                 PowerupSystemGraphics& powerupSystem) {
    auto& root = Stretched(canvasRoot, "PowerupSelector");
    root.AddComponent<Engine::Canvas>()->sortingOrder = kSelectorSortingOrder;
    auto* view = root.AddComponent<PowerupSelectorView>();
    view->powerupConfigs = PowerupConfigs();
    view->powerupSystemGraphics = Engine::Ref<PowerupSystemGraphics>(&powerupSystem);
    view->nonogramGraphics = Engine::Ref<NonogramGraphics>(&screen);

    auto& selector = Stretched(root, "Selector");
    // Matches the first frame of the opening timeline, where k is 0, so the selector does not
    // flash up when it is activated.
    selector.AddComponent<Engine::CanvasGroup>()->alpha = 0;
    auto& background = Stretched(selector, "Background");
    Engine::Color dim = UiStyle::Overlay;
    // Changes the alpha of a local copy; the shared overlay colour stays as it is.
    dim.a = 0.45f;
    Fill(background, dim, true);
    view->powerupBgButton = Engine::Ref<Engine::Button>(background.AddComponent<Engine::Button>());
    BuildCard(selector, *view);
    view->selectorRoot = Engine::Ref<Engine::GameObject>(&selector);
    // Inactive at first, which leaves just the access button on screen; opening has to activate
    // the selector as well as play the timeline.
    selector.SetActive(false);

    BuildAccessButton(root, *view);

    // Sits on the root, because the selector is inactive while the carousel is closed and could
    // not host the player that opens it.
    auto* director = root.AddComponent<Engine::TimelineDirector>();
    view->openTimeline = Transition("PowerupSelectorOpen", true);
    view->closeTimeline = Transition("PowerupSelectorClose", false);
    // Both timelines move the same selector. The bindings belong to these particular tracks, so a
    // timeline put in their place later has to be bound again.
    for (const auto& timeline : {view->openTimeline, view->closeTimeline})
        for (const auto& track : timeline->GetOutputTracks()) director->SetGenericBinding(track.get(), &selector);
    view->powerupSelectorPlayable = Engine::Ref<Engine::TimelineDirector>(director);
    return *view;
}

}  // namespace Quintara::Nonogram
