#pragma once
#include "economy/credits/ICredits.h"

namespace Quintara::Economy {

// Credit maps put together. A credit in both maps gets the sum of the two amounts, so a product's
// bonus adds to its credits instead of replacing them.
struct ShopUtils {
    static ICredits::CreditMap ConcatCredits(const ICredits::CreditMap& creditA, const ICredits::CreditMap& creditB);
    // Adds every entry of creditsToAdd (nothing when null) into source.
    static void AddCredits(ICredits::CreditMap& source, const ICredits::CreditMap* creditsToAdd);
};

}  // namespace Quintara::Economy
