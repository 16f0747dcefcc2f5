#pragma once
#include "economy/credits/ICredits.h"

namespace Quintara::Economy {

// What a restore gives back of a bought product's credits. A restore never overwrites a balance
// the player holds and never hands out soft currency again (the player may have spent it, and a
// restore could otherwise be repeated for coins):
//
// | credit                 | held before | product grants | given back |
// |------------------------|-------------|----------------|------------|
// | any but soft currency  | 0           | n              | n          |
// | any but soft currency  | m > 0       | n              | nothing    |
// | soft currency          | any         | n              | nothing    |
struct RestoredCredits {
    // The credits of productCredits to give back to a player holding `held` (a credit the store
    // does not declare is left out).
    static ICredits::CreditMap Missing(const ICredits& held, const ICredits::CreditMap& productCredits);
};

}  // namespace Quintara::Economy
