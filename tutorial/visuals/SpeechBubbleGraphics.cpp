/*
 * Builds the mascot and its text balloon, and runs a paged conversation through coroutines and two
 * trigger-driven animators. Create wires the objects once; Show then resets the state, brings the
 * mascot in and starts UpdateText for page 0. A tap or the back key calls NextText, which raises
 * currentIndex_ and starts either the next UpdateText or Close. Routines of different pages can
 * overlap, so each UpdateText compares its own page with currentIndex_ after its waits and gives
 * up once it is stale. Close holds a back-key lock while the exit animations run, and releases it
 * before it calls the caller's action.
 */
#include "tutorial/visuals/SpeechBubbleGraphics.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Easing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/audio/IAudioGameService.h"
#include "presentation/audio/KVAudioHandle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/ScreenKit.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/services/GameServices.h"

namespace Quintara::Tutorial {

namespace {

using Art::UiSpriteNames;
using ServiceLocator::GameServices;

// Layout in units of the reference canvas: the mascot stands in the bottom-left corner, the
// balloon to its right, both over the bottom bar (switched off while a tutorial runs) so that
// the board stays in view.
constexpr Engine::Vector2 kZuvoSize{272.0f, 306.0f};
// The mascot's box spans x 8 to 280, which leaves 16 units before the balloon's left edge at 296.
constexpr Engine::Vector2 kZuvoPosition{8.0f, 12.0f};
constexpr Engine::Vector2 kBalloonSize{768.0f, 256.0f};
// The y is that of the pivot, 0.35 of the way up: 24 + 89.6 = 113.6, which puts the balloon's
// bottom edge at 24. The 0.35 must match the balloon's pivot in Create.
constexpr Engine::Vector2 kBalloonPosition{296.0f, 24.0f + 256.0f * 0.35f};  // its left edge, at the tail's height
// An offset of the art within its box: at -420 the art spans x -412 to -140, wholly left of the
// bubble's edge.
constexpr float kOffScreen = -420.0f;                                        // where the mascot walks in from

// Progress is clamped at 1, so a sample taken past the end of a clip holds the final pose. The
// length must not be zero.
float Ease(Engine::Ease ease, float t, float length) {
    return Engine::Easing::Evaluate(ease, std::min(1.0f, t / length));
}

// The sample function gets its time in seconds, not as a fraction; the poses below divide by the
// clip's length themselves.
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

// Every state sets alpha, offset, scale and sprite together, so nothing of the previous state's
// pose is left over. The offset moves the "Art" child and not the mascot's own object, so the
// position laid out in Create stays untouched.
void PoseZuvo(Engine::GameObject& zuvo, float alpha, Engine::Vector2 offset, Engine::Vector2 scale, bool talking) {
    if (auto* group = zuvo.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
    if (auto* art = zuvo.FindChild("Art")) {
        art->rectTransform.anchoredPosition = offset;
        art->rectTransform.localScale = scale;
        if (auto* image = art->GetComponent<Engine::Image>())
            image->sprite =
                Art::UiSprites::Get(talking ? UiSpriteNames::TutorialZuvoTalk : UiSpriteNames::TutorialZuvo);
    }
}

// The scale works about the balloon's pivot, so the point at the tail stays in place while the
// rest grows or shrinks.
void PoseBalloon(Engine::GameObject& balloon, float alpha, float scale) {
    if (auto* group = balloon.GetComponent<Engine::CanvasGroup>()) group->alpha = alpha;
    balloon.rectTransform.localScale = {scale, scale};
}

// The mascot: hidden, walking in (or hopping when already there), idling, talking, leaving.
std::shared_ptr<const Engine::AnimatorController> ZuvoController() {
    // Built on first use and shared by all bubbles. The samples capture nothing and work on the
    // object passed to them, which is what makes the sharing possible.
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        for (const char* trigger : {"OnboardingIn", "OnboardingOut", "OnboardingTextOn", "OnboardingTextOff"})
            c->AddTrigger(trigger);
        c->AddState("ZuvoHidden", Still(Clip("ZuvoHidden", 1.0f, true, [](Engine::GameObject& z, float) {
                        PoseZuvo(z, 0, {kOffScreen, 0}, {1, 1}, false);
                    })));
        c->AddState("ZuvoEnter", Clip("ZuvoEnter", 0.5f, false, [](Engine::GameObject& z, float t) {
                        // OutBack rises above 1 before it settles, so the offset turns positive
                        // for a moment and the mascot steps slightly past its place. It is fully
                        // opaque after 0.2 s, while the walk takes 0.5 s.
                        const float k = Ease(Engine::Ease::OutBack, t, 0.5f);
                        PoseZuvo(z, std::min(1.0f, t / 0.2f), {kOffScreen * (1 - k), 0}, {1, 1}, false);
                    }));
        c->AddState("ZuvoIdle", Clip("ZuvoIdle", 2.0f, true, [](Engine::GameObject& z, float t) {
                        // Goes from 0 at the start to 1 after one second and back to 0 at two, so
                        // the loop joins without a jump. The height swells by at most 2.5 percent.
                        const float breath = 0.5f - 0.5f * std::cos(t / 2.0f * 2 * std::numbers::pi_v<float>);
                        PoseZuvo(z, 1, {0, 0}, {1, 1 + 0.025f * breath}, false);
                    }));
        c->AddState(
            "ZuvoHop", Clip("ZuvoHop", 0.3f, false, [](Engine::GameObject& z, float t) {
                // Half a sine wave: the hop leaves the ground at 0, peaks at 36 units after 0.15 s
                // and lands at 0.3 s.
                PoseZuvo(z, 1, {0, 36 * std::sin(std::min(1.0f, t / 0.3f) * std::numbers::pi_v<float>)}, {1, 1}, false);
            }));
        c->AddState("ZuvoTalk", Clip("ZuvoTalk", 0.36f, true, [](Engine::GameObject& z, float t) {
                        // The mouth is open for the first half of each 0.36 s loop, with the body
                        // raised and stretched a little in step with it.
                        const bool open = t < 0.18f;
                        PoseZuvo(z, 1, {0, open ? 6.0f : 0.0f}, {1, open ? 1.02f : 1.0f}, open);
                    }));
        c->AddState("ZuvoExit", Clip("ZuvoExit", 0.4f, false, [](Engine::GameObject& z, float t) {
                        // InBack dips below 0 first, so the mascot leans to the right before it
                        // runs off to the left. The fade follows its own curve: halfway, at 0.2 s,
                        // alpha is still 0.75.
                        const float k = Ease(Engine::Ease::InBack, t, 0.4f);
                        PoseZuvo(z, 1 - Ease(Engine::Ease::InQuad, t, 0.4f), {kOffScreen * k, 0}, {1, 1}, false);
                    }));
        c->AddState("ZuvoGone", Still(Clip("ZuvoGone", 1.0f, true, [](Engine::GameObject& z, float) {
                        PoseZuvo(z, 0, {kOffScreen, 0}, {1, 1}, false);
                    })));
        // The same trigger has two meanings by state: from an absent or leaving state the mascot
        // walks in, from a present one it only hops. Show can therefore set OnboardingIn without
        // knowing whether the last showing left the mascot standing.
        for (const char* away : {"ZuvoHidden", "ZuvoExit", "ZuvoGone"})
            c->AddTransition(away, "ZuvoEnter").When("OnboardingIn");
        for (const char* there : {"ZuvoEnter", "ZuvoIdle", "ZuvoHop", "ZuvoTalk"})
            c->AddTransition(there, "ZuvoHop").When("OnboardingIn");
        for (const char* there : {"ZuvoEnter", "ZuvoIdle", "ZuvoHop", "ZuvoTalk"})
            c->AddTransition(there, "ZuvoExit").When("OnboardingOut");
        // An exit time of 1 lets the clip play to its full length before the state changes.
        c->AddTransition("ZuvoEnter", "ZuvoIdle").WithExitTime(1.0f);
        c->AddTransition("ZuvoHop", "ZuvoIdle").WithExitTime(1.0f);
        // Talking starts from idle alone, so an entrance or a hop has to reach ZuvoIdle before the
        // mouth can move.
        c->AddTransition("ZuvoIdle", "ZuvoTalk").When("OnboardingTextOn");
        c->AddTransition("ZuvoTalk", "ZuvoIdle").When("OnboardingTextOff");
        c->AddTransition("ZuvoExit", "ZuvoGone").WithExitTime(1.0f);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

// The balloon: hidden, popping up, shown, going.
std::shared_ptr<const Engine::AnimatorController> BalloonController() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger("OnboardingTextOn");
        c->AddTrigger("OnboardingTextOff");
        c->AddState("BalloonHidden", Still(Clip("BalloonHidden", 1.0f, true,
                                                [](Engine::GameObject& b, float) { PoseBalloon(b, 0, 0.6f); })));
        c->AddState("BalloonShow", Clip("BalloonShow", 0.3f, false, [](Engine::GameObject& b, float t) {
                        // Opacity is full at 0.15 s, while the scale goes from 0.6 to 1 over 0.3
                        // s, overshooting on the way.
                        PoseBalloon(b, std::min(1.0f, t / 0.15f), 0.6f + 0.4f * Ease(Engine::Ease::OutBack, t, 0.3f));
                    }));
        c->AddState("BalloonShown", Still(Clip("BalloonShown", 1.0f, true,
                                               [](Engine::GameObject& b, float) { PoseBalloon(b, 1, 1); })));
        c->AddState("BalloonHide", Clip("BalloonHide", 0.2f, false, [](Engine::GameObject& b, float t) {
                        const float k = Ease(Engine::Ease::InQuad, t, 0.2f);
                        // Shrinks only to 0.9 while fading out. The drop to the hidden pose's 0.6
                        // that follows is not seen, because alpha is 0 by then.
                        PoseBalloon(b, 1 - k, 1 - 0.1f * k);
                    }));
        c->AddTransition("BalloonHidden", "BalloonShow").When("OnboardingTextOn");
        // Lets a balloon that is still leaving pop up again without passing through BalloonHidden.
        c->AddTransition("BalloonHide", "BalloonShow").When("OnboardingTextOn");
        // A page can be passed while its balloon is still popping up, so leaving does not wait for
        // BalloonShown.
        c->AddTransition("BalloonShow", "BalloonHide").When("OnboardingTextOff");
        c->AddTransition("BalloonShown", "BalloonHide").When("OnboardingTextOff");
        c->AddTransition("BalloonShow", "BalloonShown").WithExitTime(1.0f);
        c->AddTransition("BalloonHide", "BalloonHidden").WithExitTime(1.0f);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

}  // namespace

// The ids come from the same names that the controllers register with AddTrigger; a name changed
// in one place alone would leave its trigger without effect.
SpeechBubbleGraphics::SpeechBubbleGraphics()
    : OnboardingIn(Engine::Animator::StringToHash("OnboardingIn")),
      OnboardingOut(Engine::Animator::StringToHash("OnboardingOut")),
      OnboardingTextOn(Engine::Animator::StringToHash("OnboardingTextOn")),
      OnboardingTextOff(Engine::Animator::StringToHash("OnboardingTextOff")) {}

SpeechBubbleGraphics& SpeechBubbleGraphics::Create(Engine::GameObject& parent) {
    using S = Art::UiStyle;
    auto& root = UI::Stretched(parent, "SpeechBubble");
    auto* bubble = root.AddComponent<SpeechBubbleGraphics>();

    auto* zuvo = Engine::GameObject::Create("Zuvo", &root);
    zuvo->rectTransform.anchorMin = zuvo->rectTransform.anchorMax = {0, 0};
    zuvo->rectTransform.pivot = {0, 0};
    zuvo->rectTransform.anchoredPosition = kZuvoPosition;
    zuvo->rectTransform.sizeDelta = kZuvoSize;
    // The mascot lets taps through, as the balloon does below; input is meant for the tap area
    // alone.
    zuvo->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    auto& zuvoArt = UI::Stretched(*zuvo, "Art");
    // With the pivot at the bottom centre, breathing and talking stretch the mascot upwards while
    // its feet stay put.
    zuvoArt.rectTransform.pivot = {0.5f, 0.0f};
    auto* zuvoImage = zuvoArt.AddComponent<Engine::Image>();
    zuvoImage->sprite = Art::UiSprites::Get(UiSpriteNames::TutorialZuvo);
    zuvoImage->preserveAspect = true;
    zuvoImage->raycastTarget = false;
    auto* zuvoAnimator = zuvo->AddComponent<Engine::Animator>();
    zuvoAnimator->SetController(ZuvoController());

    auto* balloon = Engine::GameObject::Create("Balloon", &root);
    balloon->rectTransform.anchorMin = balloon->rectTransform.anchorMax = {0, 0};
    balloon->rectTransform.pivot = {0.0f, 0.35f};  // it grows out of its tail
    balloon->rectTransform.anchoredPosition = kBalloonPosition;
    balloon->rectTransform.sizeDelta = kBalloonSize;
    balloon->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    auto* tail = Engine::GameObject::Create("Tail", balloon);
    tail->rectTransform.anchorMin = tail->rectTransform.anchorMax = {0, 0};
    tail->rectTransform.pivot = {1, 0};
    // Spans x -72 to 16 and y 40 to 128 of the balloon: it reaches out towards the mascot and
    // overlaps the balloon by 16 units. It is created before the backing, which is drawn over that
    // overlap.
    tail->rectTransform.anchoredPosition = {16, 40};
    tail->rectTransform.sizeDelta = {88, 88};
    auto* tailImage = tail->AddComponent<Engine::Image>();
    tailImage->sprite = Art::UiSprites::Get(UiSpriteNames::TutorialBalloonTail);
    tailImage->raycastTarget = false;
    auto& backing = UI::Stretched(*balloon, "Backing");
    auto* backingImage = backing.AddComponent<Engine::Image>();
    backingImage->sprite = Art::UiSprites::Get(UiSpriteNames::Panel);
    // Slicing needs a sprite to cut up, so a missing panel sprite falls back to a plain rectangle.
    backingImage->type = backingImage->sprite ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
    backingImage->color = S::Board;
    backingImage->raycastTarget = false;
    // The insets leave 688 by 176 units for the text, which may shrink from size 40 to 28 to fit.
    auto& label = UI::Stretched(*balloon, "Label", {.left = 40, .right = 40, .top = 40, .bottom = 40});
    label.rectTransform.anchoredPosition = {0, 8};  // the panel's face sits above its shadow
    auto* text = label.AddComponent<Engine::Text>();
    text->richText = false;
    text->color = S::Ink;
    text->font = Engine::Font::DefaultPath();
    text->fontSize = 40;
    text->autoSize = true;
    text->fontSizeMin = 28;
    text->fontSizeMax = 40;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    auto* localize = label.AddComponent<OstrelLocalization::UI::TextLocalize>();
    localize->Text = Engine::Ref<Engine::Text>(text);
    auto* balloonAnimator = balloon->AddComponent<Engine::Animator>();
    balloonAnimator->SetController(BalloonController());

    // The tap area covers the screen, above the mascot and the balloon.
    auto& tapArea = UI::Stretched(root, "TapArea");
    // An empty text draws nothing but can still be a raycast target, which is what the button
    // needs to receive taps. SetTaps switches that one flag.
    auto* fake = tapArea.AddComponent<Engine::Text>();
    fake->text.clear();
    fake->raycastTarget = false;
    auto* button = tapArea.AddComponent<Engine::Button>();
    Engine::Ref<SpeechBubbleGraphics> ref(bubble);
    // The listener holds a checked reference and not a bare pointer, so a tap arriving after the
    // bubble is destroyed does nothing.
    button->onClick.AddPermanentListener([ref] {
        if (ref) ref->NextText();
    });

    bubble->localization = Engine::Ref<OstrelLocalization::UI::TextLocalize>(localize);
    bubble->fakeButton = Engine::Ref<Engine::Text>(fake);
    bubble->zuvoAnimation = Engine::Ref<Engine::Animator>(zuvoAnimator);
    bubble->balloonAnimation = Engine::Ref<Engine::Animator>(balloonAnimator);
    root.SetActive(false);
    return *bubble;
}

void SpeechBubbleGraphics::Awake() { SetTaps(false); }

int SpeechBubbleGraphics::VoiceLineNumber(std::string_view text) {
    // Counted in code points, so a text in another script is not taken for a long one.
    const std::string clean = Engine::ReplaceInvalidUtf8(text);
    int codePoints = 0;
    for (unsigned char c : clean) codePoints += (c & 0xC0) != 0x80;
    return codePoints < LongTextLength ? 1 : 2;
}

std::string SpeechBubbleGraphics::VoiceLineName(int number) {
    std::string name(VoiceLineFormat);
    // The format must contain "{0}", or replace would throw. Number 1 gives "loc_zuvo_1_line".
    name.replace(name.find("{0}"), 3, std::to_string(number));
    return name;
}

bool SpeechBubbleGraphics::TapsOn() const { return fakeButton && fakeButton->raycastTarget; }

void SpeechBubbleGraphics::SetTaps(bool on) {
    if (fakeButton) fakeButton->raycastTarget = on;
}

int SpeechBubbleGraphics::SetTextMessage(int index) {
    const bool inRange = index >= 0 && index < static_cast<int>(localeKeys_.size());
    const std::string key = inRange ? localeKeys_[static_cast<std::size_t>(index)] : std::string();
    const std::optional<std::string> text = key.empty() ? std::nullopt : OstrelLocalization::UI::Localization::Get(key);
    if (localization) {
        localization->SetKey(key);
        localization->Localize(text);
    }
    return VoiceLineNumber(text.value_or(std::string()));
}

// Serves both animators, which share these trigger names. The opposite trigger is cleared first,
// so that an unused one cannot undo the change straight away.
void SpeechBubbleGraphics::StartIntroAnimation(Engine::Animator& animator) {
    animator.ResetTrigger(OnboardingTextOff);
    animator.SetTrigger(OnboardingTextOn);
}

void SpeechBubbleGraphics::StartDismissAnimation(Engine::Animator& animator) {
    animator.ResetTrigger(OnboardingTextOn);
    animator.SetTrigger(OnboardingTextOff);
}

// Clears what an earlier showing may have left set, before this one sets its own triggers.
void SpeechBubbleGraphics::ResetAnimationTriggers() {
    if (balloonAnimation) {
        balloonAnimation->ResetTrigger(OnboardingTextOff);
        balloonAnimation->ResetTrigger(OnboardingTextOn);
    }
    if (zuvoAnimation) {
        for (int trigger : {OnboardingTextOff, OnboardingTextOn, OnboardingOut, OnboardingIn})
            zuvoAnimation->ResetTrigger(trigger);
    }
}

Engine::Routine SpeechBubbleGraphics::Show(std::vector<std::string> localeKeys, bool dismissZuvo,
                                           std::function<void()> onClose) {
    // Show runs on one of the caller's objects, so the bubble can be destroyed while it waits;
    // this reference tells it so afterwards.
    Engine::Ref<SpeechBubbleGraphics> self(this);
    // Lets a Close that is running its close action notice that the action started a new showing.
    ++showing_;
    closing_ = false;
    ResetAnimationTriggers();
    // A showing that was not closed gives up its back-key action to this one.
    RemoveBackKeyAction();
    backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent(
        [self] {
            if (self) self->NextText();
        },
        gameObject());
    dismissZuvo_ = dismissZuvo;
    gameObject()->SetActive(true);
    // Comes after the activation: if that is what runs Awake, the taps would be switched off again
    // in the other order.
    SetTaps(true);
    currentIndex_ = 0;
    localeKeys_ = std::move(localeKeys);
    SetTextMessage(0);
    onClose_ = std::move(onClose);
    if (zuvoAnimation) {
        zuvoAnimation->ResetTrigger(OnboardingOut);
        zuvoAnimation->SetTrigger(OnboardingIn);
    }
    co_await WaitAnimationToEnd(zuvoAnimation);
    // The reference is tested first, because the second test already reads the bubble itself.
    if (!self || !IsActiveAndEnabled()) co_return;
    // The page runs on the bubble's own object, while Show merely waits for it to finish.
    const Engine::RoutineHandle page = StartRoutine(UpdateText(0));
    co_await page;
}

Engine::Routine SpeechBubbleGraphics::UpdateText(int targetIndex) {
    StopVoiceLine();
    // The text is changed only after the balloon of the page before has finished leaving, so the
    // new words do not appear in the old balloon.
    co_await WaitAnimationToEnd(balloonAnimation);
    co_await WaitAnimationToEnd(zuvoAnimation);
    // A page the player has moved past stops here, leaving the label and the taps alone.
    if (targetIndex != currentIndex_) co_return;
    const int line = SetTextMessage(targetIndex);
    if (balloonAnimation) StartIntroAnimation(*balloonAnimation);
    std::shared_ptr<Audio::KVAudioHandle> voice;
    // Without an audio service voice stays null and the page goes on silently.
    if (auto audio = GameServices::GetService<Audio::IAudioGameService>())
        voice = audio->PlayAudio(VoiceLineName(line), false);
    audioHandle_ = voice;
    co_await Engine::WaitForSeconds(0.5f);
    // The page may have been passed during the half second. The back key calls NextText directly,
    // so this can happen even while the taps are off.
    if (targetIndex != currentIndex_) co_return;
    if (zuvoAnimation) StartIntroAnimation(*zuvoAnimation);
    co_await WaitAnimationToEnd(balloonAnimation);
    co_await WaitSoundToEnd(voice);
    // Only this page's line is forgotten: a later page may have started its own.
    if (audioHandle_ == voice) audioHandle_.reset();
    // A page that was passed during its voice line must not stop the mascot or switch on the taps
    // for its successor.
    if (targetIndex == currentIndex_) {
        if (zuvoAnimation) StartDismissAnimation(*zuvoAnimation);
        SetTaps(true);
    }
}

void SpeechBubbleGraphics::NextText() {
    SetTaps(false);
    // Only a showing bubble moves on (its routines run on its own object).
    if (!IsActiveAndEnabled()) return;
    if (currentIndex_ < static_cast<int>(localeKeys_.size()) - 1) {
        // The label gets the text of the page being left, even when that page's UpdateText was
        // still waiting and had not written it. The returned line number is not needed here.
        SetTextMessage(currentIndex_);
        if (balloonAnimation) StartDismissAnimation(*balloonAnimation);
        currentIndex_ += 1;
        StartRoutine(UpdateText(currentIndex_));
    } else {
        // Going one past the last page makes the running UpdateText stale. With three pages, the
        // tap on page 2 sets the index to 3, so the routine of page 2 no longer matches and stops.
        currentIndex_ += 1;
        StartRoutine(Close());
    }
}

Engine::Routine SpeechBubbleGraphics::Close() {
    StopVoiceLine();
    // A further tap or back key during the close lands here again and must not start a second one.
    // The flag stays set until the next Show.
    if (closing_) co_return;
    closing_ = true;
    if (auto locker = GameServices::GetService<SceneManagement::IBackKeyLocker>()) {
        locker->PushLock();
        // Records that a lock is held, so that it is popped once, either below or in OnDestroy
        // when the close is cut short.
        backKeyLocked_ = true;
    }
    co_await DismissBalloon();
    if (dismissZuvo_) {
        co_await DismissZuvoRoutine();
    } else if (zuvoAnimation) {
        // A close during a line leaves the mascot talking: the staying mascot stops.
        StartDismissAnimation(*zuvoAnimation);
    }
    // The back key is released before the close action runs, so that the action can register its
    // own or show the bubble again.
    PopBackKeyLock();
    RemoveBackKeyAction();
    // Both values are copied before the action, since a Show called from it overwrites the
    // members.
    const int showing = showing_;
    const bool hide = dismissZuvo_;
    // Moved out first, so that a Show inside the action can store a new close action without
    // replacing the one that is running. A moved-from function has no specified content, hence the
    // explicit null.
    auto close = std::move(onClose_);
    onClose_ = nullptr;
    if (close) close();
    // A close action that showed the bubble again keeps it.
    if (hide && showing == showing_) gameObject()->SetActive(false);
}

Engine::Routine SpeechBubbleGraphics::DismissBalloon() {
    if (balloonAnimation) StartDismissAnimation(*balloonAnimation);
    co_await WaitAnimationToEnd(balloonAnimation);
}

Engine::Routine SpeechBubbleGraphics::DismissZuvoRoutine() {
    if (zuvoAnimation) {
        // An entrance still waiting to be used would otherwise bring the mascot back after it
        // left.
        zuvoAnimation->ResetTrigger(OnboardingIn);
        zuvoAnimation->SetTrigger(OnboardingOut);
    }
    co_await WaitAnimationToEnd(zuvoAnimation);
    co_await WaitAnimationToEnd(balloonAnimation);
}

// Uses nothing but its argument, so it can finish even when the bubble is destroyed during the
// wait.
Engine::Routine SpeechBubbleGraphics::WaitAnimationToEnd(Engine::Ref<Engine::Animator> animator) {
    // The frame gives the animator time to act on a trigger just set; without it the state read
    // below would still be the old one.
    co_await Engine::NextFrame();
    while (animator && animator->controller()) {
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        // A looping state counts as ended, since it has no end to wait for. That covers the
        // resting poses as well, as their clips loop: after BalloonShow the wait ends at its last
        // moment or in BalloonShown.
        if (state.loop || state.normalizedTime >= 1.0f) co_return;
        co_await Engine::NextFrame();
    }
}

// Ends after one frame for a null handle or a looping sound, so a missing voice line cannot hold
// up the page.
Engine::Routine SpeechBubbleGraphics::WaitSoundToEnd(std::shared_ptr<Audio::KVAudioHandle> handle) {
    co_await Engine::NextFrame();
    while (handle && handle->IsPlaying() && !handle->IsLoop()) co_await Engine::NextFrame();
}

void SpeechBubbleGraphics::StopVoiceLine() {
    // The handle is kept after stopping; the UpdateText that waits on it sees the sound end and
    // clears it.
    if (!audioHandle_ || !audioHandle_->IsPlaying()) return;
    if (auto audio = GameServices::GetService<Audio::IAudioGameService>())
        audio->StopAudio(audioHandle_);
    else
        audioHandle_->Stop();
}

void SpeechBubbleGraphics::Teardown() {
    // A close action still held marks a showing in progress. Close removes the back-key action
    // before it empties onClose_, so nothing is left to do after that.
    if (onClose_) RemoveBackKeyAction();
}

void SpeechBubbleGraphics::RemoveBackKeyAction() {
    // Zero means that nothing is registered, which lets Show, Close, Teardown and OnDestroy all
    // call this in any order.
    if (backKeyHandle_ == 0) return;
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = 0;
}

void SpeechBubbleGraphics::PopBackKeyLock() {
    // Pops only a lock this bubble pushed, so locks held by others are left alone.
    if (!backKeyLocked_) return;
    backKeyLocked_ = false;
    if (auto locker = GameServices::GetService<SceneManagement::IBackKeyLocker>()) locker->PopLock();
}

void SpeechBubbleGraphics::OnDestroy() {
    // Gone in the middle of a close, the bubble still gives the back key back.
    PopBackKeyLock();
    RemoveBackKeyAction();
    StopVoiceLine();
}

}  // namespace Quintara::Tutorial
