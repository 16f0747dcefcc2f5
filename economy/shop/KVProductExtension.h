#pragma once
#include <string>

#include "economy/store/KVProduct.h"

namespace Quintara::Economy {

// Store prices as the game shows them.
struct KVProductExtension {
    static constexpr const char* Yen = "円";
    // The store price holds the character "円".
    static bool IsYene(const KVProduct& product);
    // A yen price as "¥" and the price without "円"; any other price as it is.
    static std::string LocalizationPrice(const KVProduct& product);
    static std::string LocalizationPrice(const std::string& iapPrice);
};

}  // namespace Quintara::Economy
