#pragma once

namespace Quintara::Economy {

// Gives back the credits of bought non-consumable products that the player no longer holds.
struct ShopProductsUtils {
    // Whether any product's credits were given back. Without a started shop: the error
    // "Shop is not initialized!" and false. Balances the player holds are kept (RestoredCredits).
    static bool RestoreProducts();
};

}  // namespace Quintara::Economy
