/*
 * Gives a player without a saved balance the configured starting coins, once. The saved credits
 * themselves are the marker: after the amount is set and persisted, later calls stop at the
 * saved-value check.
 */
#include "economy/softcurrency/StartingSoftCurrency.h"

#include <memory>

#include "economy/CreditsReasons.h"
#include "economy/KVShop.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/softcurrency/SoftCurrencyConfig.h"
#include "engine/core/Debug.h"

namespace Quintara::Economy {

bool StartingSoftCurrency::Apply() {
    auto store = std::dynamic_pointer_cast<CreditManager>(KVShop::Credits());
    if (!store || !store->Initialized()) {
        Engine::Debug::LogError("[StartingSoftCurrency] No started credit store: the starting coins are not set");
        return false;
    }
    // Tests for a saved entry, not for its amount, so a player who spent everything down to 0 gets
    // no second grant.
    if (store->HasSavedValue(CreditsNames::SoftCurrency)) return false;
    const int initial = SoftCurrencyConfig::Load().InitialValue;
    store->SetCredits(CreditsNames::SoftCurrency, initial, CreditsReasons::FirstTimePlayer);
    store->ForcePersist();
    SoftCurrencyLib::SetSoftCurrencyUserProperty();
    Engine::Debug::Log("[StartingSoftCurrency] A player without coins starts with " + std::to_string(initial));
    return true;
}

}  // namespace Quintara::Economy
