/*
 * Turns the clip's settings into a behaviour that flies the coins. The scene references are looked
 * up on the playing director, while the other settings are copied as they stand.
 */
#include "presentation/timeline/CurrencyToTargetExtensionClip.h"

#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/timeline/CurrencyToTargetExtensionBehaviour.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> CurrencyToTargetExtensionClip::CreateBehaviour(
    Engine::TimelineDirector& director) {
    auto behaviour = std::make_unique<CurrencyToTargetExtensionBehaviour>();
    // Resolved once, at creation: the behaviour gets plain references and needs no director later.
    behaviour->ParticleContainer = Engine::Ref<Engine::GameObject>(ParticleContainer.Resolve(director));
    behaviour->InitialPosition = Engine::Ref<Engine::GameObject>(InitialPosition.Resolve(director));
    behaviour->TargetPosition = Engine::Ref<Engine::GameObject>(TargetPosition.Resolve(director));
    behaviour->CurrencyHolder = Engine::Ref<Currency::CurrencyHolderGraphics>(CurrencyHolder.Resolve(director));
    behaviour->ParticleTemplate = ParticleTemplate;
    // The share of the clip spent spreading: 0.6 of a 10 second clip is 6 seconds.
    behaviour->DivisionPercentage = SpreadTimePercentage;
    behaviour->SpreadDistance = SpreadDistance;
    behaviour->CoinCollectSound = CoinCollectSound;
    behaviour->CurrencyDelta = CurrencyDelta;
    behaviour->IsConsumingCurrency = IsConsumingCurrency;
    return behaviour;
}

}  // namespace Quintara::Timeline
