#include "economy/shop/QuintaraShop.h"

#include "engine/core/Log.h"
#include "framework/errors/KVException.h"

namespace Quintara::Economy {

namespace {
void Refuse(const std::string& operation, const std::string& productName) {
    Engine::Debug::LogWarning("[QuintaraShop] " + operation + " " + productName + ": " + QuintaraShop::NotAvailable);
}
}  // namespace

bool QuintaraShop::IsInitialized() { return false; }
std::vector<std::string> QuintaraShop::Products() { return {}; }
std::vector<std::string> QuintaraShop::PurchasableProducts() { return {}; }
std::vector<std::string> QuintaraShop::UnpurchasableProducts() { return {}; }

bool QuintaraShop::BuyWithCredits(const std::string& productName, int) {
    Refuse("BuyWithCredits", productName);
    return false;
}

std::optional<std::string> QuintaraShop::GetProduct(const std::string&) { return std::nullopt; }
bool QuintaraShop::IsProductAvailable(const std::string&) { return false; }

KVKit::Promise<bool> QuintaraShop::RestorePurchases() {
    return KVKit::Promise<bool>::Rejected(KVKit::KVException(NotAvailable, KVKit::KVStatusCode::ERROR_OPERATION));
}

void QuintaraShop::BuyWithIAP(const std::string& productName, const PurchaseCallback& callback) {
    Refuse("BuyWithIAP", productName);
    if (callback) callback({false, NotAvailable});
}

void QuintaraShop::BuySoftCurrencyPackWithIAP(const std::string& productName, int, const PurchaseCallback& callback) {
    BuyWithIAP(productName, callback);
}

}  // namespace Quintara::Economy
