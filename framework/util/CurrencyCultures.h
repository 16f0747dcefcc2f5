#pragma once
#include <string>

namespace KVKit {

// Price texts in the default culture's currency format (United States dollars, two decimals).
class CurrencyCultures {
public:
    static constexpr const char* UnitedKingdom = "en-GB";
    static constexpr const char* UnitedStates = "en-US";
    static constexpr const char* defaultCulture = UnitedStates;

    // 1234 -> "$1,234.00", -5 -> "-$5.00".
    static std::string Format(long long price);
};

}  // namespace KVKit
