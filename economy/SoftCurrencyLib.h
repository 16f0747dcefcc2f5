#pragma once
#include <string>

#include "economy/CreditsReasons.h"
#include "economy/ShopPopupGraphics.h"
#include "economy/SoftCurrencyCredit.h"

namespace Quintara::Economy {

// Soft-currency operations over the registered credit; without one the balance reads 0 and
// changes are dropped.
struct SoftCurrencyLib {
    static int GetCurrentSoftCurrency();
    static bool HasEnoughSoftCurrency(int price);
    // Does not check the balance; callers check first.
    static void ConsumeSoftCurrency(int amount, const std::string& transactionReason);
    // An amount of 0 or less does nothing.
    static void AwardSoftCurrency(int amount, const std::string& reason);
};

}  // namespace Quintara::Economy
