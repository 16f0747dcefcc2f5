#include "economy/SoftCurrencyLib.h"

#include <memory>

#include "startup/services/GameServices.h"

namespace Quintara::Economy {

using ServiceLocator::GameServices;

int SoftCurrencyLib::GetCurrentSoftCurrency() {
    auto credit = GameServices::GetService<SoftCurrencyCredit>();
    return credit ? credit->Balance : 0;
}

bool SoftCurrencyLib::HasEnoughSoftCurrency(int price) { return GetCurrentSoftCurrency() >= price; }

void SoftCurrencyLib::ConsumeSoftCurrency(int amount, const std::string& transactionReason) {
    if (auto credit = GameServices::GetService<SoftCurrencyCredit>()) {
        credit->Balance -= amount;
        credit->Transactions.push_back({-amount, transactionReason});
    }
}

void SoftCurrencyLib::AwardSoftCurrency(int amount, const std::string& reason) {
    if (amount <= 0) return;
    if (auto credit = GameServices::GetService<SoftCurrencyCredit>()) {
        credit->Balance += amount;
        credit->Transactions.push_back({amount, reason});
    }
}

}  // namespace Quintara::Economy
