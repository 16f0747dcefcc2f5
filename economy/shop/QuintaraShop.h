#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/async/Promise.h"

namespace Quintara::Economy {

// The game's shop facade. This edition has no shop manager and no store (the shop library builds
// its credit side only), so every operation answers "not available": nothing is initialised, no
// product exists or can be bought, and a purchase or restore is answered as failed at once.
struct QuintaraShop {
    static constexpr const char* NotAvailable = "not available";

    // The answer of a store purchase: whether it went through, and why not.
    struct PurchaseResult {
        bool Succeeded = false;
        std::string Error;
    };
    using PurchaseCallback = std::function<void(const PurchaseResult&)>;

    static bool IsInitialized();
    static std::vector<std::string> Products();
    static std::vector<std::string> PurchasableProducts();
    static std::vector<std::string> UnpurchasableProducts();
    static bool BuyWithCredits(const std::string& productName, int paymentMethod);
    static std::optional<std::string> GetProduct(const std::string& productName);
    static bool IsProductAvailable(const std::string& productName);
    // Rejected with KVException(ERROR_OPERATION, "not available").
    static KVKit::Promise<bool> RestorePurchases();
    // The callback is called at once with a failed result "not available".
    static void BuyWithIAP(const std::string& productName, const PurchaseCallback& callback);
    static void BuySoftCurrencyPackWithIAP(const std::string& productName, int amount,
                                           const PurchaseCallback& callback);
};

}  // namespace Quintara::Economy
