#pragma once
#include <functional>
#include <string>

#include "economy/CreditsReasons.h"
#include "economy/ShopPopupOpener.h"

namespace Quintara::Economy {

// The game's soft-currency operations over the credit "kCreditSoftCurrency" of KVShop::Credits().
// Without a credit store the balance reads 0, nothing is enough, and awards and spends are
// refused with an error in the log.
struct SoftCurrencyLib {
    // The balance truncated toward zero.
    static int GetCurrentSoftCurrency();
    // Whether the unrounded balance is at least price.
    static bool HasEnoughSoftCurrency(double price);
    // Calls onSucceededCallback when the balance covers price, else onFailedCallback.
    static void ActIfEnoughSoftCurrency(double price, const std::function<void()>& onSucceededCallback,
                                        const std::function<void()>& onFailedCallback);
    // Subtracts amount; throws the store's error (amount ≤ 0, above the balance) to the caller.
    // Callers not sure of the balance use TryConsumeSoftCurrencyAndAct.
    static void ConsumeSoftCurrency(int amount, const std::string& transactionReason);
    // An amount of 0 or less does nothing.
    static void AwardSoftCurrency(int amount, const std::string& transactionReason);
    // Consumes price and calls onSucceededCallback when the balance covers it; otherwise logs
    // "Insufficient soft currency" and calls onFailedCallback. Never throws the store's errors.
    static void ConsumeSoftCurrencyAndAct(int price, const std::string& transactionReason,
                                          const std::function<void()>& onSucceededCallback,
                                          const std::function<void()>& onFailedCallback);
    // As ConsumeSoftCurrencyAndAct: a spend the balance does not cover (or a price of 0 or less)
    // is refused, reported in the log and answered with onFailedCallback; the balance never goes
    // below 0 and no error of the store reaches the caller. Returns whether it spent.
    static bool TryConsumeSoftCurrencyAndAct(int price, const std::string& transactionReason,
                                             const std::function<void()>& onSucceededCallback,
                                             const std::function<void()>& onFailedCallback);
    // Sends the balance user properties "sc_current" and "current_softcurrency".
    static void SetSoftCurrencyUserProperty();
};

}  // namespace Quintara::Economy
