#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/Event.h"

namespace Quintara::Economy {

// The player's holdings: credit name to amount. Every read and change goes through it.
class ICredits {
public:
    using CreditMap = std::map<std::string, double>;
    virtual ~ICredits() = default;

    // Raised with the credit's name after each change.
    KVKit::Event<const std::string&> CreditChangedEvent;

    virtual void ForcePersist() = 0;
    virtual std::vector<std::string> CreditKeys() const = 0;
    // An undeclared name fails with std::out_of_range.
    virtual double GetCreditValue(const std::string& creditName) const = 0;
    virtual void AddCredits(const std::string& creditName, double value, const std::string& source) = 0;
    virtual void AddCredits(const CreditMap& credits, const std::string& placement) = 0;
    virtual void SubtractCredits(const std::string& creditName, double value, const std::string& source) = 0;
    virtual void SubtractCredits(const CreditMap& credits, const std::string& placement) = 0;
    virtual void SetCredits(const std::string& creditName, double value, const std::string& placement) = 0;
    // Pays toSpend and receives toReceive as one transaction; false, with nothing changed, when
    // either side is not valid or the balance does not cover toSpend.
    virtual bool ExchangeCredits(const CreditMap& toSpend, const CreditMap& toReceive, const std::string& source) = 0;
    // A null map fails with ArgumentNullException; a name not held with std::out_of_range.
    virtual bool PlayerHasCredits(const CreditMap* credits) const = 0;
};

// The developer operations of the credit store.
class IDevCredits {
public:
    virtual ~IDevCredits() = default;
    virtual void LoadDefaultConfigs() = 0;
    virtual void LoadDefaultCreditValue(const std::string& creditName) = 0;
    virtual void LoadAndWriteDatabaseValues() = 0;
};

}  // namespace Quintara::Economy
