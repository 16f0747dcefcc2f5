/*
 * Runs one coin flight from its parameters to its callback. PlayCurrencyToTarget builds the flight
 * object, and StartAnimation binds the values to the clip, plays the director and starts a routine
 * that waits for it to stop. Normal end, missing director and destruction all lead to
 * OnAnimationFinished, where running_ lets the callback through once.
 */
#include "presentation/currency/CurrencyToTarget.h"

#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/timeline/CurrencyToTargetExtensionClip.h"
#include "presentation/timeline/CurrencyToTargetExtensionTrack.h"
#include "presentation/timeline/TimelineTrackFinderLib.h"

namespace Quintara::Currency {

namespace {
// The director's names for the clip's references.
constexpr const char* kInitialPosition = "CurrencyFlight.InitialPosition";
// These names can be the same for all flights, because each flight sets the references on its own
// director.
constexpr const char* kTargetPosition = "CurrencyFlight.TargetPosition";
constexpr const char* kCurrencyHolder = "CurrencyFlight.CurrencyHolder";
constexpr const char* kParticleContainer = "CurrencyFlight.ParticleContainer";
constexpr double kPollSeconds = 0.1;
}  // namespace

void CurrencyToTarget::PlayCurrencyToTarget(const std::string& currencyToTargetTemplate, Engine::GameObject* parent,
                                            CurrencyToTargetParams animationParams) {
    auto* flight = Engine::Instantiate<CurrencyToTarget>(currencyToTargetTemplate, parent);
    if (!flight) {
        Engine::Debug::LogError("[CurrencyToTarget] The template " + currencyToTargetTemplate + " has no flight.");
        // The caller still gets its callback when no flight can be built.
        if (animationParams.OnComplete) animationParams.OnComplete();
        return;
    }
    // Marks the object as made for one flight, so OnAnimationFinished destroys it.
    flight->Volatile = true;
    flight->StartAnimation(std::move(animationParams));
}

std::shared_ptr<Timeline::CurrencyToTargetExtensionClip> CurrencyToTarget::Clip() const {
    if (!director) return nullptr;
    return Timeline::TimelineTrackFinderLib::GetTrackClipAsset<Timeline::CurrencyToTargetExtensionTrack,
                                                               Timeline::CurrencyToTargetExtensionClip>(
        director->playableAsset.get(), TrackName);
}

void CurrencyToTarget::SetClipValues() {
    auto clip = Clip();
    if (!clip) {
        // The director plays even so, and the callback follows when it stops.
        Engine::Debug::LogError("[CurrencyToTarget] No clip on the track " + TrackName + ".");
        return;
    }
    clip->InitialPosition.exposedName = kInitialPosition;
    clip->TargetPosition.exposedName = kTargetPosition;
    clip->CurrencyHolder.exposedName = kCurrencyHolder;
    clip->ParticleContainer.exposedName = kParticleContainer;
    // The clip holds only names; the director resolves them to objects. An empty reference is
    // passed on as null.
    director->SetReferenceValue(kInitialPosition, AnimationParams.InitialPosition.Get());
    director->SetReferenceValue(kTargetPosition, AnimationParams.TargetPosition.Get());
    director->SetReferenceValue(kCurrencyHolder, AnimationParams.HolderGraphics.Get());
    director->SetReferenceValue(kParticleContainer, AnimationParams.ParticleContainer.Get());
    clip->ParticleTemplate = AnimationParams.ParticleTemplate;
    clip->CurrencyDelta = AnimationParams.CurrencyDelta;
    clip->IsConsumingCurrency = AnimationParams.IsConsumingCurrency;
}

void CurrencyToTarget::StartAnimation(CurrencyToTargetParams animationParams) {
    if (running_) OnAnimationFinished();  // a flight started over this one ends it first
    AnimationParams = std::move(animationParams);
    // Must be set before the director check, since OnAnimationFinished does nothing while running_
    // is false and the callback would be lost.
    running_ = true;
    if (!director) {
        Engine::Debug::LogError("[CurrencyToTarget] The flight has no director.");
        OnAnimationFinished();
        return;
    }
    // The values have to be in the clip before the director starts playing it.
    SetClipValues();
    director->Play();
    StartRoutine(WaitForEnd());
}

// Looks every 0.1 seconds, so the callback can come slightly after the timeline's end. A director
// that has gone away also ends the wait.
Engine::Routine CurrencyToTarget::WaitForEnd() {
    while (director && director->state() == Engine::PlayState::Playing) co_await Engine::WaitForSeconds(kPollSeconds);
    OnAnimationFinished();
}

void CurrencyToTarget::OnAnimationFinished() {
    if (!running_) return;
    // Cleared before the callback runs: if the callback destroys this object, OnDestroy finds the
    // flight already finished and does not call back again.
    running_ = false;
    // Moved out first, so the function being run does not live in AnimationParams, which the
    // callback could replace.
    auto onComplete = std::move(AnimationParams.OnComplete);
    AnimationParams.OnComplete = nullptr;
    if (onComplete) onComplete();
    if (Volatile && gameObject()) Engine::Destroy(gameObject());
}

void CurrencyToTarget::OnDestroy() {
    // Destroyed before its timeline ended (its scene or the service went away): the caller still
    // hears that the flight is over.
    Volatile = false;
    OnAnimationFinished();
}

}  // namespace Quintara::Currency
