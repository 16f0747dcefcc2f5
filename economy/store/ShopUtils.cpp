/*
 * Merges credit maps by adding up the amounts of each credit name.
 */
#include "economy/store/ShopUtils.h"

namespace Quintara::Economy {

ICredits::CreditMap ShopUtils::ConcatCredits(const ICredits::CreditMap& creditA, const ICredits::CreditMap& creditB) {
    ICredits::CreditMap result = creditA;
    AddCredits(result, &creditB);
    return result;
}

void ShopUtils::AddCredits(ICredits::CreditMap& source, const ICredits::CreditMap* creditsToAdd) {
    if (!creditsToAdd) return;
    // operator[] starts a missing name at 0, so new names simply take their amount.
    for (const auto& [name, amount] : *creditsToAdd) source[name] += amount;
}

}  // namespace Quintara::Economy
