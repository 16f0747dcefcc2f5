#pragma once
#include <string>
#include <vector>

namespace Quintara::Economy {

// The player's soft-currency credit and its transactions, registered in GameServices.
class SoftCurrencyCredit {
public:
    struct Transaction {
        int Amount;
        std::string Reason;
    };
    int Balance = 0;
    std::vector<Transaction> Transactions;
};

}  // namespace Quintara::Economy
