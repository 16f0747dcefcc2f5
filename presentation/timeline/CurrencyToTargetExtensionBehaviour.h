#pragma once
#include <string>
#include <vector>

#include "engine/anim/TimelineClipBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "presentation/audio/SoundComponent.h"

namespace Quintara::Currency {
class CurrencyHolderGraphics;
}

namespace Quintara::Timeline {

// Coins spread from the start point, wait their turn, then fly one after another to the finish,
// each playing the collect sound as it lands. Points are in canvas units (every canvas shares
// them); a missing reference stands for the middle of the screen.
class CurrencyToTargetExtensionBehaviour : public Engine::TimelineClipBehaviour {
public:
    static constexpr int ConsumingConvertionAmount = 20;
    static constexpr int EarningConvertionAmount = 2;
    static constexpr int MaxConvertionAmount = 100;

    Engine::Ref<Engine::GameObject> ParticleContainer;
    Engine::Ref<Engine::GameObject> InitialPosition;
    Engine::Ref<Engine::GameObject> TargetPosition;
    Engine::Ref<Currency::CurrencyHolderGraphics> CurrencyHolder;
    std::string ParticleTemplate;
    float DivisionPercentage = 0.6f;
    float SpreadDistance = 100.0f;
    Audio::SoundName CoinCollectSound;
    int CurrencyDelta = 0;
    bool IsConsumingCurrency = false;

    ~CurrencyToTargetExtensionBehaviour() override;

    // How many coins show an amount: one per 20 spent or 2 earned, at least 1, at most 100.
    static int CoinCount(int currencyDelta, bool consuming);
    // Where coin `index` of `count` is at clip time t of a clip of duration d (nothing once it
    // has landed; the landing is the frame in which this first says so).
    struct CoinPlace {
        Engine::Vector2 position;
        bool landed = false;
    };
    static CoinPlace PlaceOf(int index, int count, double t, double d, float p, Engine::Vector2 start,
                             Engine::Vector2 spread, Engine::Vector2 finish);
    // The point a reference stands for: the middle of its rectangle, or `centre` (the middle of the
    // screen) when it is missing or under no canvas.
    static Engine::Vector2 PointOf(const Engine::GameObject* reference, Engine::Vector2 centre);

    void OnGraphStart(const Engine::ClipFrame& frame) override;
    void OnGraphStop(const Engine::ClipFrame& frame) override;
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;

    const std::vector<Engine::Ref<Engine::GameObject>>& Coins() const { return coinObjects; }

private:
    void Place(Engine::GameObject& coin, Engine::Vector2 point);
    void DestroyCoins();
    void RefreshHolder();

    std::vector<Engine::Ref<Engine::GameObject>> coinObjects;
    std::vector<Engine::Vector2> coinSpreadPositions;
    Engine::Vector2 screenStartingPoint{0, 0};
    Engine::Vector2 screenFinishingPoint{0, 0};
};

}  // namespace Quintara::Timeline
