/*
 * Turns a catalogue entry into a product with its credit lists keyed by credit name, answers
 * ownership and price questions from the shop's current credit store and store manager, and pays
 * for a product with credits. A credit purchase goes from the method's id to the product's own
 * price, then through the balance check and the purchasable check to one exchange. The purchase
 * count is not touched on that path; the caller raises it afterwards through IncrementCounter. A
 * subscription keeps no state of its own and reads the store's record at each question.
 */
#include "economy/store/KVProduct.h"

#include "analytics/KVAnalytics.h"
#include "economy/KVShop.h"
#include "economy/store/ProductSubscription.h"
#include "economy/store/ShopManager.h"
#include "economy/store/ShopUtils.h"
#include "framework/errors/ArgumentException.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ArgumentOutOfRangeException.h"

namespace Quintara::Economy {

namespace {

ICredits::CreditMap ToMap(const std::vector<KVSerialCredit>& credits) {
    ICredits::CreditMap map;
    // emplace leaves an existing key alone and reports it, so a list with "gems" 5 and "gems" 10
    // throws instead of silently keeping one of the two.
    for (const auto& credit : credits)
        if (!map.emplace(credit.Name, credit.Value).second)
            throw KVKit::ArgumentException("An item with the same key has already been added: " + credit.Name);
    return map;
}

}  // namespace

KVProductPrice::KVProductPrice(int id, const KVCreditBundle& bundle) : Id(id), Credits(ToMap(bundle.credits)) {}

KVProduct::KVProduct(const KVProductConfigEntry* config, int purchaseCount, KVKit::StoreName store) {
    if (!config) throw KVKit::ArgumentNullException("config");
    if (purchaseCount < 0) throw KVKit::ArgumentOutOfRangeException("purchaseCount");
    Name = config->Name;
    // A method's id is its position in the entry: three methods get the ids 0, 1 and 2, so
    // reordering them in the configuration changes which price an id stands for.
    for (size_t i = 0; i < config->paymentMethods.size(); ++i)
        paymentMethods_.emplace(static_cast<int>(i), KVProductPrice(static_cast<int>(i), config->paymentMethods[i]));
    creditsToReceive_ = ToMap(config->creditsToReceive);
    bonusToReceive_ = ToMap(config->bonusToReceive);
    IsIAP = config->isIap;
    // For a product not sold through the store, StoreId stays empty.
    if (IsIAP) StoreId = config->storeInfo.GetStoreID(store);
    PurchaseCount = purchaseCount;
    Hidden = config->hidden;
}

bool KVProduct::AlreadyOwns() const {
    const auto credits = KVShop::Credits();
    // One credit at zero is enough for false: holding 3 of one granted credit and 0 of another is
    // not owning the product. The test for a credit store sits inside the loop, so a product
    // granting nothing counts as owned even without one.
    for (const auto& [name, amount] : creditsToReceive_) {
        if (!credits) return false;
        try {
            if (!(credits->GetCreditValue(name) > 0)) return false;
        } catch (const std::exception&) {
            // A balance that cannot be read counts as not owned.
            return false;
        }
    }
    return true;
}

std::string KVProduct::IAPPrice() const {
    const auto iap = KVShop::IAP();
    return iap ? iap->GetProductLocalizedPrice(*this) : "Unavailable";
}

std::optional<Platform::StoreProduct> KVProduct::nativeProduct() const {
    const auto iap = KVShop::IAP();
    if (!iap) return std::nullopt;
    return iap->GetNativeProduct(*this);
}

std::vector<KVProductPrice> KVProduct::CreditPaymentMethods() const {
    std::vector<KVProductPrice> methods;
    for (const auto& [id, method] : paymentMethods_) methods.push_back(method);
    return methods;
}

ICredits::CreditMap KVProduct::GetPaymentMethod(const KVProductPrice& method) const {
    const auto it = paymentMethods_.find(method.Id);
    return it == paymentMethods_.end() ? ICredits::CreditMap{} : it->second.Credits;
}

void KVProduct::IncrementCounter() {
    ++PurchaseCount;
    // Raised after the count has changed, so listeners already read the new value.
    PropertyChanged.Invoke(*this, "");
}

bool KVProductProtected::BuyWithCredits(const KVProductPrice& method) {
    if (!PaymentExists(method)) throw KVKit::ArgumentException("[KVProduct]: Such payment do not exist.");
    const auto credits = KVShop::Credits();
    if (!credits) return false;
    // The price checked is the one paid: the product's own method of that id.
    const ICredits::CreditMap price = GetPaymentMethod(method);
    if (!credits->PlayerHasCredits(&price)) {
        // One id ties together the log entries of this attempt. A price of 100 of one credit and 5
        // of another logs two entries under it, including a credit the player has enough of.
        const std::string transactionId = Analytics::KVAnalytics::GenerateUniqueString();
        for (const auto& [credit, amount] : price)
            if (shopAnalytics)
                shopAnalytics->LogNoCurrency(transactionId, credit, credits->GetCreditValue(credit), amount, Name);
        ShopManager::PurchaseAttemptedEvent.Invoke(*this, PurchaseAttemptedEventType::NotEnoughCurrency);
        return false;
    }
    // Tested after the balance, so a player who is short of credits for a product that is not
    // purchasable is reported as NotEnoughCurrency.
    if (!IsPurchasable()) {
        ShopManager::PurchaseAttemptedEvent.Invoke(*this, PurchaseAttemptedEventType::NotPurchasable);
        return false;
    }
    if (!credits->ExchangeCredits(price, ShopUtils::ConcatCredits(CreditsToReceive(), BonusToReceive()), Name))
        return false;  // refused by the credit store: nothing changed
    ShopManager::PurchaseAttemptedEvent.Invoke(*this, PurchaseAttemptedEventType::Success);
    return true;
}

ProductSubscription::ProductSubscription(const KVProductConfigEntry* config, int purchaseCount, KVKit::StoreName store,
                                         std::shared_ptr<IIAPManager> manager)
    : KVProductProtected(config, purchaseCount, store), iapManager_(std::move(manager)) {
    // The base constructor has run by now, so a null config is reported before a null manager.
    // Product() relies on this check and uses the manager without testing it.
    if (!iapManager_) throw KVKit::ArgumentNullException("iapManager");
}

bool ProductSubscription::IsActive() const {
    // Without a record, or with one lacking a receipt, the subscription counts as not running and
    // so stays purchasable.
    const auto record = Product();
    return record && record->hasReceipt && record->subscriptionActive;
}

}  // namespace Quintara::Economy
