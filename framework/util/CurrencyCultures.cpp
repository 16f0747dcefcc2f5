/*
 * Builds dollar price texts from whole amounts by grouping the digits by hand.
 */
#include "framework/util/CurrencyCultures.h"

namespace KVKit {

std::string CurrencyCultures::Format(long long price) {
    const bool negative = price < 0;
    // Negating as unsigned keeps the smallest long long from overflowing.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(price) : static_cast<unsigned long long>(price);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes each remaining multiple of three digits: 1234567 becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return std::string(negative ? "-$" : "$") + grouped + ".00";
}

}  // namespace KVKit
