/*
 * Moves the yen sign of a store price to the front, so "120円" becomes "¥120".
 */
#include "economy/shop/KVProductExtension.h"

namespace Quintara::Economy {

bool KVProductExtension::IsYene(const KVProduct& product) { return product.IAPPrice().find(Yen) != std::string::npos; }

std::string KVProductExtension::LocalizationPrice(const KVProduct& product) {
    return LocalizationPrice(product.IAPPrice());
}

std::string KVProductExtension::LocalizationPrice(const std::string& iapPrice) {
    const std::string yen = Yen;
    if (iapPrice.find(yen) == std::string::npos) return iapPrice;
    std::string price = iapPrice;
    // Each pass erases one 円 by its length in bytes, so the search ends once none is left.
    for (auto at = price.find(yen); at != std::string::npos; at = price.find(yen)) price.erase(at, yen.size());
    return "¥" + price;
}

}  // namespace Quintara::Economy
