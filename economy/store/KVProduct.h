#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/analytics/IShopAnalytics.h"
#include "economy/credits/ICredits.h"
#include "economy/store/KVProductConfig.h"
#include "framework/app/BuildConfig.h"
#include "framework/util/Event.h"
#include "platform/store/StoreService.h"

namespace Quintara::Economy {

// One way to pay for a product: its position among the product's payment methods and its credits.
struct KVProductPrice {
    // A credit named twice in the bundle is refused (ArgumentException).
    KVProductPrice(int id, const KVCreditBundle& bundle);
    KVProductPrice(int id, ICredits::CreditMap credits) : Id(id), Credits(std::move(credits)) {}
    int Id;
    ICredits::CreditMap Credits;
};

// A catalogue product: what it costs in credits, what it grants, how often it was bought.
class KVProduct {
public:
    // A null config is refused (ArgumentNullException "config"), a negative count
    // (ArgumentOutOfRangeException "purchaseCount"), a credit named twice in one list
    // (ArgumentException). The store id is the one of `store`, for store products only.
    KVProduct(const KVProductConfigEntry* config, int purchaseCount, KVKit::StoreName store);
    virtual ~KVProduct() = default;

    // Raised with the changed property's name, empty for "everything".
    KVKit::Event<const KVProduct&, const std::string&> PropertyChanged;

    std::string Name;
    int PurchaseCount = 0;
    bool IsIAP = false;
    bool Hidden = false;
    std::string StoreId;

    bool AlreadyBought() const { return PurchaseCount > 0; }
    // Every credit the product grants is held above 0 (true for a product granting none).
    bool AlreadyOwns() const;
    bool IsPurchasable() const { return IsPurchasableImplementation(); }
    // The store's price text, "Unavailable" without a store purchase manager.
    std::string IAPPrice() const;
    // The store's record of the product, nothing without one.
    std::optional<Platform::StoreProduct> nativeProduct() const;

    const ICredits::CreditMap& CreditsToReceive() const { return creditsToReceive_; }
    const ICredits::CreditMap& BonusToReceive() const { return bonusToReceive_; }
    const std::map<int, KVProductPrice>& PaymentMethods() const { return paymentMethods_; }
    // The payment methods in id order.
    std::vector<KVProductPrice> CreditPaymentMethods() const;
    bool PaymentExists(const KVProductPrice& method) const { return paymentMethods_.count(method.Id) > 0; }
    // The credits of the product's own payment method of that id, or an empty map.
    ICredits::CreditMap GetPaymentMethod(const KVProductPrice& method) const;
    void IncrementCounter();

protected:
    virtual bool IsPurchasableImplementation() const = 0;

private:
    std::map<int, KVProductPrice> paymentMethods_;
    ICredits::CreditMap creditsToReceive_;
    ICredits::CreditMap bonusToReceive_;
};

// A product as the shop library itself handles it.
class KVProductProtected : public KVProduct {
public:
    using KVProduct::KVProduct;
    // The store service's product type.
    virtual Platform::StoreProductType StoreProductType() const = 0;
    const std::string& StoreIdentification() const { return StoreId; }
    // Pays with the product's payment method of that id and grants the credits and the bonus as
    // one exchange. False when the player cannot pay, the product is not purchasable or the
    // credit store refused the exchange; a method the product does not have is refused
    // (ArgumentException "[KVProduct]: Such payment do not exist.").
    bool BuyWithCredits(const KVProductPrice& method);

    static inline std::shared_ptr<IShopAnalytics> shopAnalytics;
};

}  // namespace Quintara::Economy
