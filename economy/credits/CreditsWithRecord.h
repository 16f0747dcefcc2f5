#pragma once
#include <functional>
#include <string>

#include "economy/credits/ICredits.h"

namespace Quintara::Economy {

// A coin change that goes with a durable record: a level's first completion, a finished package's
// chest, a claimed news entry, event or season reward, a package, product or daily level bought.
// The credit store saves its other changes within 10 seconds; these it saves at once, so that a
// kill right after never leaves the record without its coins.
//
// Most records are rows of the game's database and the coins a row of the framework's; the others
// (a preference, the shop's purchase counts) are framework rows whose every write commits on its
// own. So the two never share a transaction, and the order of the two commits is what keeps the
// player whole when a kill falls between them: the side the player gains is written first.
// - Earned coins are saved before the record that says they were paid: a kill between leaves the
//   coins and no record, so the next win or claim pays them again; never a record without its
//   coins, which would keep them from being paid ever again.
// - Spent coins are taken only after the record of what they bought: a kill between leaves the
//   thing bought and the coins unspent; never coins spent on nothing.
// A record that cannot be written (its write answers false or throws) undoes the change: earned
// coins are taken back and saved, spent ones are never taken; a refused record pays and costs
// nothing. Main thread only, like the store.
struct CreditsWithRecord {
    // Writes the record; false when it could not be stored.
    using RecordWrite = std::function<bool()>;

    // Adds `amount` (above 0) of `creditName`, saves the store, then writes the record. Returns
    // whether both hold. The store's errors (an amount of 0 or less) reach the caller.
    static bool Earn(ICredits& credits, const std::string& creditName, double amount, const std::string& reason,
                     const RecordWrite& writeRecord);
    // When the balance covers `amount` (above 0): writes the record, then subtracts the amount and
    // saves the store. False, with nothing spent, for a short balance or a record not written.
    static bool Spend(ICredits& credits, const std::string& creditName, double amount, const std::string& reason,
                      const RecordWrite& writeRecord);
};

}  // namespace Quintara::Economy
