#pragma once

namespace Quintara::Economy {

// The starting soft currency of a player (the first-time settings of start-up).
struct StartingSoftCurrency {
    // Sets the soft currency to SoftCurrencyConfig::InitialValue with the reason "First Time
    // Player", saves it at once and updates the balance user properties, only when the saved
    // credits do not hold the soft currency yet. Without a started credit store it logs an error
    // and does nothing. Returns whether it set the amount.
    static bool Apply();
};

}  // namespace Quintara::Economy
