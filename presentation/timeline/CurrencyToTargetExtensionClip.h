#pragma once
#include <string>

#include "engine/anim/ExposedReference.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/core/GameObject.h"
#include "presentation/audio/SoundComponent.h"

namespace Quintara::Currency {
class CurrencyHolderGraphics;
}

namespace Quintara::Timeline {

// The coin flight's settings. The references are resolved on the playing director; the
// template names the template (Engine::Prefabs) that one coin is built from.
class CurrencyToTargetExtensionClip : public Engine::TimelineClipAsset {
public:
    Engine::ExposedReference<Engine::GameObject> ParticleContainer;
    Engine::ExposedReference<Engine::GameObject> InitialPosition;
    Engine::ExposedReference<Engine::GameObject> TargetPosition;
    Engine::ExposedReference<Currency::CurrencyHolderGraphics> CurrencyHolder;
    std::string ParticleTemplate;
    float SpreadTimePercentage = 0.6f;
    float SpreadDistance = 100.0f;
    Audio::SoundName CoinCollectSound;
    int CurrencyDelta = 0;
    bool IsConsumingCurrency = false;

    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

}  // namespace Quintara::Timeline
