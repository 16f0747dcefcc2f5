#pragma once
#include <functional>

namespace Engine {
class GameObject;
}

namespace Quintara::Currency {

class CurrencyHolderGraphics;

// The coin-flight service: shows a change of the soft currency as coins flying between the
// current counter and a point of the screen. It never changes the balance.
class ICurrencyAnimation {
public:
    virtual ~ICurrencyAnimation() = default;

    // Coins leave the current counter for `to` (null: the middle of the screen).
    virtual void PlayCurrencyConsumingAnimation(int amount, Engine::GameObject* to,
                                                std::function<void()> onCompleteCallback) = 0;
    // Coins fly from `from` (null: the middle of the screen) into the current counter.
    virtual void PlayCurrencyEarningAnimation(int amount, Engine::GameObject* from,
                                              std::function<void()> onCompleteCallback) = 0;
    virtual void RegisterCurrencyHolder(CurrencyHolderGraphics& currencyHolder) = 0;
    virtual void DeregisterCurrencyHolder(CurrencyHolderGraphics& currencyHolder) = 0;
    // The counter enabled last that still exists; throws std::out_of_range when there is none.
    virtual CurrencyHolderGraphics& GetCurrentHolder() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Currency
