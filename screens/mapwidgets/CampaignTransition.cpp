/*
 * Drives a full-screen cover in two halves around a change of map. The out half tints the cover,
 * fades it to opaque and then asks the target campaign to open its scene; the in half runs when a
 * map starts and finds RunFadeInAnimation set in its scene arguments, fading the same tint away.
 * The routines steer the animator and wait frame by frame until its state has moved on, while the
 * clips write only the cover's alpha. Touch and back key are locked for the length of each half,
 * and holdsLock_ keeps those locks paired even when the map is destroyed midway.
 */
#include "screens/mapwidgets/CampaignTransition.h"

#include <stdexcept>

#include "analytics/KVAnalytics.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/MapSceneArguments.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"

namespace Quintara {

using Campaign::CampaignType;
using ServiceLocator::GameServices;

namespace {

constexpr float kHalfSeconds = 0.35f;

Engine::Routine Nothing() { co_return; }

// The cover's alpha over a half of the transition.
void Fade(Engine::GameObject& object, float alpha) {
    if (auto* image = object.GetComponent<Engine::Image>()) image->color.a = alpha;
}

// Built once, on the first call, and shared as a const controller by the animators Build creates.
// The clips capture their numbers by value, so they stay usable after this function returns.
std::shared_ptr<const Engine::AnimatorController> TransitionAnimator() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddTrigger(CampaignTransition::TransitionInState);
        c->AddTrigger(CampaignTransition::TransitionOutState);
        auto clip = [](std::string name, float from, float to, float seconds) {
            Engine::AnimationClip result;
            result.name = name;
            result.length = seconds;
            result.sample = [from, to, seconds](Engine::GameObject& object, float t) {
                // Clamped so that a late frame cannot overshoot. With the out clip, t = 0.07 of
                // 0.35 s gives k = 0.2 and alpha 0.2; the in clip gives 0.8 at the same moment. A
                // zero-length clip skips the division and goes straight to its end value.
                const float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
                Fade(object, from + (to - from) * k);
            };
            return result;
        };
        c->AddState(CampaignTransition::InvisibleState, clip(CampaignTransition::InvisibleState, 0, 0, 0));
        c->AddState(CampaignTransition::TransitionInState,
                    clip(CampaignTransition::TransitionInState, 1, 0, kHalfSeconds));
        c->AddState(CampaignTransition::TransitionOutState,
                    clip(CampaignTransition::TransitionOutState, 0, 1, kHalfSeconds));
        c->AddState("Covered", clip("Covered", 1, 1, 0));
        // Leaving the state at the end of its clip is what ends the wait loop in TransitionIn.
        c->AddTransition(CampaignTransition::TransitionInState, CampaignTransition::InvisibleState).WithExitTime(1.0f);
        // A trigger set again while the out clip plays does not restart the cover from alpha 0.
        c->AddTransition("", CampaignTransition::TransitionOutState)
            .When(CampaignTransition::TransitionOutState)
            .CanTransitionToSelf(false);
        // Holds alpha at 1 after the out half, so the old map stays hidden until its scene is
        // replaced. Leaving TransitionOut also ends the wait loop of that half.
        c->AddTransition(CampaignTransition::TransitionOutState, "Covered").WithExitTime(1.0f);
        return c;
    }();
    return controller;
}

}  // namespace

CampaignTransition::CampaignTransition()
    : animatorTransitionInHash(Engine::Animator::StringToHash(TransitionInState)),
      animatorTransitionOutHash(Engine::Animator::StringToHash(TransitionOutState)),
      animatorInvisibleStateHash(Engine::Animator::StringToHash(InvisibleState)) {}

// Either service may be absent and is then skipped. The back key lock is pushed and popped, so
// each call needs exactly one UnlockUI; HoldLock and DropLock see to that for the routines.
void CampaignTransition::LockUI() {
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->LockTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PushLock();
}

void CampaignTransition::UnlockUI() {
    if (auto touch = GameServices::GetService<SceneManagement::ITouchLocker>()) touch->ReleaseTouch();
    if (auto backKey = GameServices::GetService<SceneManagement::IBackKeyLocker>()) backKey->PopLock();
}

void CampaignTransition::LogGameModeChangedAnalytics(const char* mode) {
    Analytics::KVAnalytics::Instance().SendEvent("game_mode_changed",
                                                 {KVKit::AnalyticsParameter("mode_entered", mode)});
}

// Not a coroutine itself: the checks run during the call, so a bad type throws to the caller at
// once instead of when the routine is first resumed. Only Switch, which it returns, takes the
// lock.
Engine::Routine CampaignTransition::SwitchToCampaign(CampaignType campaignType) {
    switch (campaignType) {
        case CampaignType::Classic:
        case CampaignType::Expert:
            break;
        case CampaignType::Daily:
            throw std::logic_error("No transition defined for daily campaign!");
        case CampaignType::Surprise:
            throw std::logic_error("No transition defined for surprise campaign!");
        default:
            throw std::out_of_range("campaignType: Invalid campaign type");
    }
    const bool running = campaignType == CampaignType::Classic
                             ? GameServices::GetService<Campaign::IClassicCampaignProgression>() != nullptr
                             : GameServices::GetService<Campaign::IExpertCampaignProgression>() != nullptr;
    if (!running) {
        // Accepted only with a campaign to open: without one nothing is locked or opened.
        Engine::Debug::LogError(std::string("[CampaignTransition] No ") +
                                (campaignType == CampaignType::Classic ? "classic" : "expert") +
                                " campaign to switch to");
        // An empty routine lets callers pass the result to StartRoutine without testing it.
        return Nothing();
    }
    return Switch(campaignType);
}

// The order matters: lock first, tint while the cover is still transparent, cover fully, and only
// then request the scene, so the player never sees the map swap.
Engine::Routine CampaignTransition::Switch(CampaignType campaignType) {
    HoldLock();
    const bool classic = campaignType == CampaignType::Classic;
    co_await SetTransitionColor(classic ? classicColor : expertColor);
    co_await TransitionOut();
    // Looked up again because the fade took several frames since SwitchToCampaign checked it, and
    // the service may have gone in the meantime.
    std::shared_ptr<Campaign::IMapCampaignProgression> target;
    if (classic)
        target = GameServices::GetService<Campaign::IClassicCampaignProgression>();
    else
        target = GameServices::GetService<Campaign::IExpertCampaignProgression>();
    if (target) target->GoToCampaignScene(classic ? classicSceneArguments : expertSceneArguments);
    LogGameModeChangedAnalytics(classic ? "Classic" : "Expert");
    // Released with the load request, not when the new map appears; the new map takes its own lock
    // in its start routine.
    DropLock();
}

void CampaignTransition::Start() { StartRoutine(StartRoutine_()); }

// Destruction can cut a routine off before its own DropLock. If that has already run, holdsLock_
// is false and a lock held by another map is left alone.
void CampaignTransition::OnDestroy() { DropLock(); }

void CampaignTransition::HoldLock() {
    if (holdsLock_) return;
    LockUI();
    holdsLock_ = true;
}

void CampaignTransition::DropLock() {
    if (!holdsLock_) return;
    holdsLock_ = false;
    UnlockUI();
}

// Classic is tested first, so its colour wins if both scenes' arguments ask for a fade. Without a
// scene loader both stay null and the map simply starts uncovered. The lock is taken on that path
// too, for the one frame it waits.
Engine::Routine CampaignTransition::StartRoutine_() {
    std::shared_ptr<Campaign::MapSceneArguments> expert, classic;
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>()) {
        expert = loader->GetSceneArguments<Campaign::MapSceneArguments>(Constants::AssetBundleNames::MapExpert,
                                                                        Constants::SceneNames::MapExpert);
        classic = loader->GetSceneArguments<Campaign::MapSceneArguments>(Constants::AssetBundleNames::MapClassic,
                                                                         Constants::SceneNames::MapClassic);
    }
    HoldLock();
    if (classic && classic->RunFadeInAnimation) {
        co_await SetTransitionColor(classicColor);
        co_await TransitionIn();
    } else if (expert && expert->RunFadeInAnimation) {
        co_await SetTransitionColor(expertColor);
        co_await TransitionIn();
    } else {
        if (transitionAnimator) transitionAnimator->Play(animatorInvisibleStateHash);
        co_await Engine::NextFrame();
    }
    DropLock();
}

// Listed images take the colour whole, alpha included. The mask takes only red, green and blue:
// both campaign colours have alpha 1, which would otherwise cover the map at once instead of
// fading.
Engine::Routine CampaignTransition::SetTransitionColor(Engine::Color color) {
    for (const auto& image : transitionImageList)
        if (image) image->color = color;
    // The animator owns the cover's opacity: the tint keeps it.
    if (maskImage) maskImage->color = Engine::Color{color.r, color.g, color.b, maskImage->color.a};
    co_await Engine::NextFrame();
}

// False without an animator, so the wait loops end after their first frame and the switch still
// goes through.
bool CampaignTransition::InState(const char* stateName) const {
    return transitionAnimator && transitionAnimator->GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

Engine::Routine CampaignTransition::TransitionIn() {
    if (transitionAnimator) transitionAnimator->Play(animatorTransitionInHash);
    // Gives the animator a frame to enter the state; asked right away, InState could still see the
    // previous one and end the wait early.
    co_await Engine::NextFrame();
    while (InState(TransitionInState)) co_await Engine::NextFrame();
    if (transitionAnimator) transitionAnimator->ResetTrigger(animatorTransitionInHash);
}

Engine::Routine CampaignTransition::TransitionOut() {
    if (transitionAnimator) transitionAnimator->SetTrigger(animatorTransitionOutHash);
    co_await Engine::NextFrame();
    while (InState(TransitionOutState)) co_await Engine::NextFrame();
    // Clears a trigger that no transition consumed, so it cannot start a cover later.
    if (transitionAnimator) transitionAnimator->ResetTrigger(animatorTransitionOutHash);
}

CampaignTransition& CampaignTransition::Build(Engine::GameObject& canvasRoot) {
    auto* root = Engine::GameObject::Create("CampaignTransition", &canvasRoot);
    root->rectTransform.anchorMin = {0, 0};
    root->rectTransform.anchorMax = {1, 1};
    root->rectTransform.sizeDelta = {0, 0};
    // Kept inactive until the references and arguments are set, so the component does not start
    // with an empty animator or mask.
    root->SetActive(false);
    // Drawn last under the map's canvas: over everything of the map.
    auto* mask = root->AddComponent<Engine::Image>();
    mask->color = Engine::Color{0, 0, 0, 0};
    // The cover takes no touches itself, even when opaque; blocking input is left to the locks.
    mask->raycastTarget = false;
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetController(TransitionAnimator());
    auto* transition = root->AddComponent<CampaignTransition>();
    transition->transitionAnimator = Engine::Ref<Engine::Animator>(animator);
    transition->maskImage = Engine::Ref<Engine::Image>(mask);
    transition->classicSceneArguments = std::make_shared<Campaign::MapSceneArguments>();
    // This flag travels with the scene request and tells the opened map's StartRoutine_ to play
    // the in half.
    transition->classicSceneArguments->RunFadeInAnimation = true;
    transition->expertSceneArguments = std::make_shared<Campaign::MapSceneArguments>();
    transition->expertSceneArguments->RunFadeInAnimation = true;
    root->SetActive(true);
    return *transition;
}

}  // namespace Quintara
