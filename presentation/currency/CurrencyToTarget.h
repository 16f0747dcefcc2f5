#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/TimelineDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Quintara::Timeline {
class CurrencyToTargetExtensionClip;
}

namespace Quintara::Currency {

class CurrencyHolderGraphics;

// What one coin flight shows. Missing positions stand for the middle of the screen.
struct CurrencyToTargetParams {
    int CurrencyDelta = 0;
    bool IsConsumingCurrency = false;
    Engine::Ref<Engine::GameObject> InitialPosition;
    Engine::Ref<Engine::GameObject> TargetPosition;
    Engine::Ref<Engine::GameObject> ParticleContainer;
    std::string ParticleTemplate;  // the template (Engine::Prefabs) of one coin
    Engine::Ref<CurrencyHolderGraphics> HolderGraphics;
    std::function<void()> OnComplete;
};

// Plays one coin flight: binds the parameters to the coin clip of its own timeline, plays it and
// calls back once it has stopped. The callback runs exactly once, also when the counter went
// away meanwhile or the flight object is destroyed before its timeline ended.
class CurrencyToTarget : public Engine::Behaviour {
public:
    static inline const std::string TrackName = "Currency To Hud Extension Track";

    CurrencyToTargetParams AnimationParams;
    Engine::Ref<Engine::TimelineDirector> director;
    bool Volatile = false;

    // Builds a copy of the template under `parent`, marks it volatile and starts the flight on it.
    static void PlayCurrencyToTarget(const std::string& currencyToTargetTemplate, Engine::GameObject* parent,
                                     CurrencyToTargetParams animationParams);
    void StartAnimation(CurrencyToTargetParams animationParams);
    // The coin clip of this flight's timeline (each copy of the template has its own).
    std::shared_ptr<Timeline::CurrencyToTargetExtensionClip> Clip() const;

protected:
    void OnDestroy() override;

private:
    void SetClipValues();
    Engine::Routine WaitForEnd();
    void OnAnimationFinished();

    bool running_ = false;
};

}  // namespace Quintara::Currency
