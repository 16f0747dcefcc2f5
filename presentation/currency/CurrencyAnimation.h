#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/ICurrencyAnimation.h"

namespace Quintara::Currency {

// The coin-flight service: one object kept across scene loads, with the canvas the coins fly on.
// Counters register while enabled; flights go to and from the one enabled last. A flight with no
// counter on screen still plays (from or to the middle of the screen) and calls back at its end.
class CurrencyAnimation : public Engine::Behaviour, public ICurrencyAnimation {
public:
    static inline const std::string bundleName = "currency-animation";
    static inline const std::string assetPath = "CurrencyAnimation";
    // The templates of the content: one coin and one flight (with its own timeline).
    static inline const std::string CoinTemplateName = "CurrencyAnimation/Coin";
    static inline const std::string FlightTemplateName = "CurrencyAnimation/CurrencyToTarget";
    static constexpr double FlightSeconds = 2.0;
    static constexpr float FlightSpreadPercentage = 0.25f;
    static constexpr int SortingOrder = 90;  // over the screens and their popups

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> currencyContainer;
    std::string coinTemplate;
    std::string currencyToTargetTemplate;

    // Builds the "CurrencyAnimation" content (its templates registered when missing) as an object
    // kept across scene loads. The returned interface reaches the object weakly; its Dispose
    // destroys it.
    static std::shared_ptr<ICurrencyAnimation> Instantiate();
    static void BuildTemplate(Engine::GameObject& root);
    static void BuildCoin(Engine::GameObject& root);
    static void BuildFlight(Engine::GameObject& root);

    void PlayCurrencyConsumingAnimation(int amount, Engine::GameObject* to,
                                        std::function<void()> onCompleteCallback) override;
    void PlayCurrencyEarningAnimation(int amount, Engine::GameObject* from,
                                      std::function<void()> onCompleteCallback) override;
    void RegisterCurrencyHolder(CurrencyHolderGraphics& currencyHolder) override;
    void DeregisterCurrencyHolder(CurrencyHolderGraphics& currencyHolder) override;
    CurrencyHolderGraphics& GetCurrentHolder() override;
    void Dispose() override;

protected:
    void Awake() override;

private:
    // The current counter, or null (logged) when none is on screen.
    CurrencyHolderGraphics* CurrentHolderOrNone();

    std::vector<Engine::Ref<CurrencyHolderGraphics>> holders;
};

}  // namespace Quintara::Currency
