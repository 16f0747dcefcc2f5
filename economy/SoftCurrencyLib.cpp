/*
 * Spends, awards and reads the player's soft currency through the credit store, which is fetched
 * from KVShop::Credits() at the time of use, so no balance is kept here. A completed change runs
 * in a fixed order: the store is changed, the balance user properties are sent, then a signal
 * carries the signed amount. TryConsumeSoftCurrencyAndAct wraps the throwing ConsumeSoftCurrency
 * and turns its errors into a log entry and the failure callback. The record variants pass the
 * store change and the durable write to CreditsWithRecord together, and announce only when it
 * reports success.
 */
#include "economy/SoftCurrencyLib.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "analytics/KVAnalytics.h"
#include "analytics/senders/AmplitudeAnalytics.h"
#include "economy/KVShop.h"
#include "economy/SoftCurrencyRecords.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/softcurrency/CurrencyTransactionSignal.h"
#include "engine/core/Debug.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Economy {

using ServiceLocator::GameServices;

namespace {
// The held soft currency; 0 without a store or when the store does not hold it.
double Held() {
    auto credits = KVShop::Credits();
    if (!credits) return 0;
    try {
        return credits->GetCreditValue(CreditsNames::SoftCurrency);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

// Unlike Held, which reads a missing store as 0, this throws, so a spend cannot pass silently
// without a store. The std::logic_error is a std::exception, which TryConsumeSoftCurrencyAndAct
// catches.
std::shared_ptr<ICredits> RequireCredits() {
    auto credits = KVShop::Credits();
    if (!credits) throw std::logic_error("No credit store: the shop library has not started");
    return credits;
}

// The amount is signed: an award of 50 is dispatched as 50, a spend of 50 as -50. Without a
// registered dispatcher the signal is skipped, while the change in the store stands.
void Announce(int amount) {
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(CurrencyTransactionSignal(amount));
}
}  // namespace

int SoftCurrencyLib::GetCurrentSoftCurrency() { return static_cast<int>(Held()); }

// The store is tested as well as the balance because Held returns 0 without one, and a price of 0
// would then count as covered.
bool SoftCurrencyLib::HasEnoughSoftCurrency(double price) { return KVShop::Credits() && Held() >= price; }

void SoftCurrencyLib::ActIfEnoughSoftCurrency(double price, const std::function<void()>& onSucceededCallback,
                                              const std::function<void()>& onFailedCallback) {
    if (HasEnoughSoftCurrency(price))
        onSucceededCallback();
    else
        onFailedCallback();
}

void SoftCurrencyLib::ConsumeSoftCurrency(int amount, const std::string& transactionReason) {
    // The subtraction comes first because it may throw; the user properties and the signal then
    // never report a spend that did not happen.
    RequireCredits()->SubtractCredits(CreditsNames::SoftCurrency, amount, transactionReason);
    SetSoftCurrencyUserProperty();
    Announce(-amount);
}

void SoftCurrencyLib::AwardSoftCurrency(int amount, const std::string& transactionReason) {
    if (amount <= 0) return;
    auto credits = KVShop::Credits();
    if (!credits) {
        Engine::Debug::LogError("[SoftCurrencyLib] No credit store: an award of " + std::to_string(amount) +
                                " is lost (" + transactionReason + ")");
        return;
    }
    // There is no try block here, so an error thrown by the store reaches the caller, and nothing
    // is announced.
    credits->AddCredits(CreditsNames::SoftCurrency, amount, transactionReason);
    SetSoftCurrencyUserProperty();
    Announce(amount);
}

void SoftCurrencyLib::ConsumeSoftCurrencyAndAct(int price, const std::string& transactionReason,
                                                const std::function<void()>& onSucceededCallback,
                                                const std::function<void()>& onFailedCallback) {
    // This only adds the error line and does not return: the call below checks the balance again,
    // refuses the spend and runs onFailedCallback.
    if (!HasEnoughSoftCurrency(price)) Engine::Debug::LogError("Insufficient soft currency");
    TryConsumeSoftCurrencyAndAct(price, transactionReason, onSucceededCallback, onFailedCallback);
}

bool SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(int price, const std::string& transactionReason,
                                                   const std::function<void()>& onSucceededCallback,
                                                   const std::function<void()>& onFailedCallback) {
    bool spent = false;
    // With 50 held, a price of 80 skips the spend, logs the warning, calls onFailedCallback and
    // returns false. A price of 0 takes the same path even though the balance covers it.
    if (price > 0 && HasEnoughSoftCurrency(price)) {
        try {
            ConsumeSoftCurrency(price, transactionReason);
            spent = true;
        } catch (const std::exception& e) {
            Engine::Debug::LogError("[SoftCurrencyLib] A spend of " + std::to_string(price) + " (" + transactionReason +
                                    ") was refused: " + e.what());
        }
    } else {
        Engine::Debug::LogWarning("[SoftCurrencyLib] A spend of " + std::to_string(price) + " (" + transactionReason +
                                  ") was refused: the balance is " + std::to_string(GetCurrentSoftCurrency()));
    }
    // The callbacks run outside the try block, so an exception thrown by onSucceededCallback
    // reaches the caller and is not mistaken for a refused spend. Either callback may be empty.
    if (spent) {
        if (onSucceededCallback) onSucceededCallback();
    } else if (onFailedCallback) {
        onFailedCallback();
    }
    return spent;
}

bool SoftCurrencyRecords::AwardWithRecord(int amount, const std::string& transactionReason,
                                          const CreditsWithRecord::RecordWrite& writeRecord) {
    auto credits = KVShop::Credits();
    // An amount of 0 or less is no error and only writes the record; a positive amount without a
    // store is logged as lost before the record is written.
    if (amount <= 0 || !credits) {
        if (amount > 0)
            Engine::Debug::LogError("[SoftCurrencyLib] No credit store: an award of " + std::to_string(amount) +
                                    " is lost (" + transactionReason + ")");
        // An empty writeRecord counts as a record that holds, so the result is true when there is
        // nothing to write.
        return !writeRecord || writeRecord();
    }
    try {
        // False here means that the record does not hold, so the method leaves before the user
        // properties and the signal.
        if (!CreditsWithRecord::Earn(*credits, CreditsNames::SoftCurrency, amount, transactionReason, writeRecord))
            return false;
    } catch (const std::exception& e) {
        // Refused before anything changed: the record still stands, as without a store.
        Engine::Debug::LogError("[SoftCurrencyLib] An award of " + std::to_string(amount) + " (" + transactionReason +
                                ") was refused: " + e.what());
        return !writeRecord || writeRecord();
    }
    SoftCurrencyLib::SetSoftCurrencyUserProperty();
    Announce(amount);
    return true;
}

bool SoftCurrencyRecords::ConsumeWithRecord(int price, const std::string& transactionReason,
                                            const CreditsWithRecord::RecordWrite& writeRecord) {
    auto credits = KVShop::Credits();
    bool spent = false;
    // The record is written only inside Spend, so a price refused by this test leaves no record
    // behind.
    if (price > 0 && credits && SoftCurrencyLib::HasEnoughSoftCurrency(price)) {
        try {
            spent =
                CreditsWithRecord::Spend(*credits, CreditsNames::SoftCurrency, price, transactionReason, writeRecord);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("[SoftCurrencyLib] A spend of " + std::to_string(price) + " (" + transactionReason +
                                    ") was refused: " + e.what());
        }
    } else {
        Engine::Debug::LogWarning("[SoftCurrencyLib] A spend of " + std::to_string(price) + " (" + transactionReason +
                                  ") was refused: the balance is " +
                                  std::to_string(SoftCurrencyLib::GetCurrentSoftCurrency()));
    }
    // Covers a failed test, a caught error and a Spend that returned false; in each case nothing
    // is announced.
    if (!spent) return false;
    SoftCurrencyLib::SetSoftCurrencyUserProperty();
    Announce(-price);
    return true;
}

void SoftCurrencyLib::SetSoftCurrencyUserProperty() {
    // Read at the time of the call, so callers change the store first; otherwise the old balance
    // would be sent.
    const std::string balance = std::to_string(GetCurrentSoftCurrency());
    auto& analytics = Analytics::KVAnalytics::Instance();
    analytics.SetUserProperty("sc_current", balance);
    analytics.SetUserProperty("current_softcurrency", balance, Analytics::AmplitudeAnalytics::PLATFORM());
}

}  // namespace Quintara::Economy
