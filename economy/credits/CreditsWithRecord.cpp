/*
 * Ties a coin change to a durable record by the order of its steps. Earning changes and saves the
 * coins first, then takes them back if the record fails; spending checks the balance, writes the
 * record, then subtracts and saves. Both hand the record to one helper, which turns a refusal or a
 * std::exception into false.
 */
#include "economy/credits/CreditsWithRecord.h"

#include <cmath>
#include <exception>

#include "engine/core/Debug.h"

namespace Quintara::Economy {
namespace {

// Whether the record was stored; a write that throws stored nothing.
bool Written(const CreditsWithRecord::RecordWrite& writeRecord, const std::string& reason) {
    try {
        // An empty function counts as stored, so the coin change then stands on its own.
        if (!writeRecord || writeRecord()) return true;
        Engine::Debug::LogError("[CreditsWithRecord] The record of \"" + reason + "\" could not be stored");
    } catch (const std::exception& e) {
        Engine::Debug::LogError("[CreditsWithRecord] The record of \"" + reason +
                                "\" could not be stored: " + e.what());
    }
    return false;
}

}  // namespace

bool CreditsWithRecord::Earn(ICredits& credits, const std::string& creditName, double amount, const std::string& reason,
                             const RecordWrite& writeRecord) {
    credits.AddCredits(creditName, amount, reason);  // a refused amount throws before anything changed
    credits.ForcePersist();
    if (Written(writeRecord, reason)) return true;
    // Without the second save, a restart could still read the coins that were just taken back.
    credits.SubtractCredits(creditName, amount, reason);
    credits.ForcePersist();
    return false;
}

bool CreditsWithRecord::Spend(ICredits& credits, const std::string& creditName, double amount,
                              const std::string& reason, const RecordWrite& writeRecord) {
    // An amount of 0 or less answers false here, where earning lets the store throw.
    if (!(amount > 0) || !std::isfinite(amount)) return false;
    const ICredits::CreditMap price{{creditName, amount}};
    if (!credits.PlayerHasCredits(&price)) return false;
    if (!Written(writeRecord, reason)) return false;
    credits.SubtractCredits(creditName, amount, reason);
    credits.ForcePersist();
    return true;
}

}  // namespace Quintara::Economy
