/*
 * Walks a product's credits and collects, at the full granted amount, those with a balance of zero
 * or less. Balances are only read here; the caller does the granting.
 */
#include "economy/store/RestoredCredits.h"

#include "economy/softcurrency/CreditsNames.h"

namespace Quintara::Economy {

ICredits::CreditMap RestoredCredits::Missing(const ICredits& held, const ICredits::CreditMap& productCredits) {
    ICredits::CreditMap missing;
    for (const auto& [name, amount] : productCredits) {
        if (name == CreditsNames::SoftCurrency) continue;
        double balance = 0;
        try {
            balance = held.GetCreditValue(name);
        } catch (const std::exception&) {
            continue;  // not a credit of this game
        }
        if (balance <= 0) missing[name] = amount;
    }
    return missing;
}

}  // namespace Quintara::Economy
