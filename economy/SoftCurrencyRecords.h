#pragma once
#include <string>

#include "economy/credits/CreditsWithRecord.h"

namespace Quintara::Economy {

// SoftCurrencyLib's award and spend for a change that goes with a durable record (see
// CreditsWithRecord): saved at once, in the order that never costs the player, and announced as
// SoftCurrencyLib announces its own (the balance user properties, the transaction signal).
struct SoftCurrencyRecords {
    // Awards `amount` and writes the record; an amount of 0 or less only writes it. Without a
    // credit store the award is lost (logged) and the record is written. Returns whether the
    // record holds; when it does not, nothing is paid.
    static bool AwardWithRecord(int amount, const std::string& transactionReason,
                                const CreditsWithRecord::RecordWrite& writeRecord);
    // Writes the record and spends `price` when the balance covers it. A price of 0 or less, a
    // short balance, no credit store or a record not written is refused (logged): false, nothing
    // spent and no record. Never throws the store's errors.
    static bool ConsumeWithRecord(int price, const std::string& transactionReason,
                                  const CreditsWithRecord::RecordWrite& writeRecord);
};

}  // namespace Quintara::Economy
