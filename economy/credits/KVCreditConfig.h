#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "persistence/json/KVJson.h"

namespace Quintara::Economy {

// One configured credit: its name, a type carried along, and its default amount.
struct KVSerialCredit {
    std::string Name;
    int Type = 0;
    double Value = 0;
    static auto JsonMembers() {
        using Persistence::JsonField;
        return std::make_tuple(JsonField("Name", &KVSerialCredit::Name), JsonField("Type", &KVSerialCredit::Type),
                               JsonField("Value", &KVSerialCredit::Value));
    }
};

// A credit configuration asset of the resources folder "KVShop".
struct KVCreditConfig {
    std::vector<KVSerialCredit> credits;
    static auto JsonMembers() { return std::make_tuple(Persistence::JsonField("credits", &KVCreditConfig::credits)); }
};

}  // namespace Quintara::Economy
