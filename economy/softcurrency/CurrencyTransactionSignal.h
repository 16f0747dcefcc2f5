#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Economy {

// A change of the soft currency: positive when earned, negative when spent.
class CurrencyTransactionSignal : public GameSignals::Signal {
public:
    explicit CurrencyTransactionSignal(int amount) : Amount(amount) {}
    int Amount = 0;
};

}  // namespace Quintara::Economy
