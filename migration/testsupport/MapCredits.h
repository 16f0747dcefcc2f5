/*
 * Stands in for the credit service with two public maps that a test can fill and inspect directly.
 * The single-credit calls work on the maps, while the CreditMap overloads change nothing and the
 * exchange and ownership queries answer false.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "economy/credits/ICredits.h"

namespace Quintara::Migration::Testing {

// Credits in memory, with the last reason each was set for.
class MapCredits : public Economy::ICredits {
public:
    void ForcePersist() override {}
    std::vector<std::string> CreditKeys() const override {
        std::vector<std::string> keys;
        // Keys come out in sorted order because std::map iterates that way.
        for (const auto& [name, value] : values) keys.push_back(name);
        return keys;
    }
    // An unknown name throws std::out_of_range.
    double GetCreditValue(const std::string& name) const override { return values.at(name); }
    // An unknown name starts at 0, so adding 5 gives 5. The reason is not recorded; only
    // SetCredits does that.
    void AddCredits(const std::string& name, double value, const std::string&) override { values[name] += value; }
    void AddCredits(const CreditMap&, const std::string&) override {}
    // There is no lower limit: subtracting 5 from an unknown name leaves -5.
    void SubtractCredits(const std::string& name, double value, const std::string&) override { values[name] -= value; }
    void SubtractCredits(const CreditMap&, const std::string&) override {}
    void SetCredits(const std::string& name, double value, const std::string& reason) override {
        values[name] = value;
        reasons[name] = reason;
    }
    bool ExchangeCredits(const CreditMap&, const CreditMap&, const std::string&) override { return false; }
    bool PlayerHasCredits(const CreditMap*) const override { return false; }

    std::map<std::string, double> values;
    std::map<std::string, std::string> reasons;
};

}  // namespace Quintara::Migration::Testing
