#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/store/IIAPManager.h"
#include "economy/store/KVProduct.h"
#include "framework/async/Promise.h"

namespace Quintara::Economy {

class ShopManager;

// The game's shop facade over the shop library's shop (KVShop::Shop()). This edition creates no
// shop, and then every operation answers "not available": nothing is initialised, no product
// exists or can be bought, and a purchase or restore is answered as failed at once.
//
// A soft-currency pack bought through BuySoftCurrencyPackWithIAP is paid out here, by the shop's
// delivery and before the store is told the purchase is complete, also when the store answers
// after the purchase was given up for lost; its caller awards nothing itself. A pack the store
// delivers without a request of this run (bought in an earlier run) pays its configured amount.
struct QuintaraShop {
    static constexpr const char* NotAvailable = "not available";

    // The answer of a store purchase.
    struct PurchaseResult {
        bool Succeeded = false;
        std::string Error;  // empty on success
        std::string ProductId;
        std::string Receipt;
        IAPFailureReason FailureReason = IAPFailureReason::Unknown;
        // The soft currency this purchase added to the balance (a pack's amount), already granted.
        int SoftCurrencyGranted = 0;
    };
    using PurchaseCallback = std::function<void(const PurchaseResult&)>;

    // One store purchase asked for, remembered to tie its analytics together and to pay a pack.
    struct GenericIapRequest {
        std::string KVProduct;  // the product's catalogue name
        int SoftCurrency = 0;
        std::string Guid;
        bool Granted = false;   // its pack was paid
        bool Closed = false;    // refused by the store: no answer comes any more
        bool Answered = false;  // its buyer was told the outcome
        // What the delivery that answers it paid (a pack's soft currency), for the answer to carry.
        int AnswerGrant = 0;
    };

    // A product with the price text to show for it.
    struct Listing {
        std::shared_ptr<KVProductProtected> Product;
        std::string PriceText;
    };

    static bool IsInitialized();
    static std::vector<std::shared_ptr<KVProductProtected>> Products();
    static std::vector<std::shared_ptr<KVProductProtected>> PurchasableProducts();
    static std::vector<std::shared_ptr<KVProductProtected>> UnpurchasableProducts();
    // The products of these ids that the shop has, in this order, each with its shown price
    // (KVProductExtension::LocalizationPrice); empty without a shop.
    static std::vector<Listing> ListProducts(const std::vector<std::string>& productIds);
    // The exchange's own result: false when the player cannot pay, the product is not purchasable,
    // the credit store refused it, or there is no shop.
    static bool BuyWithCredits(KVProductProtected& product, const KVProductPrice& paymentMethod);
    static std::shared_ptr<KVProductProtected> GetProduct(const std::string& productName);
    // The shown price of the shop's product of that name; nothing when the shop lacks it.
    static std::optional<std::string> GetProductPrice(const std::string& productName);
    static bool IsProductAvailable(const std::string& productName);
    // Rejected with KVException(ERROR_OPERATION, "not available") without a shop.
    static KVKit::Promise<void> RestorePurchases();
    static std::optional<Platform::StoreProduct> GetSubscriptionInfo(const std::string& name);
    // The callback gets the answer once; at once, failed "not available", without a shop, or
    // failed when a purchase is already running.
    static void BuyWithIAP(const KVProduct& product, const PurchaseCallback& callback);
    static void BuySoftCurrencyPackWithIAP(const KVProduct& product, int amount, const PurchaseCallback& callback);
    // The same by catalogue name; a name the shop lacks is answered at once, failed.
    static void BuyWithIAP(const std::string& productName, const PurchaseCallback& callback);
    static void BuySoftCurrencyPackWithIAP(const std::string& productName, int amount,
                                           const PurchaseCallback& callback);

    // The analytics post-processors of the request and purchase events: they add the request's
    // "purchase_activity_id" (and "softcurrency" for a pack); the purchase event's one also ends
    // the request's analytics tie.
    using EventParams = std::map<std::string, std::string>;
    static EventParams AmplitudeIapRequestPostProcess(EventParams eventParams);
    static EventParams AmplitudeIapPurchasePostProcess(EventParams eventParams);

    // Where the amount of a pack delivered without a request comes from: by default the pack's
    // remote record (under its product id) "SoftCurrencyReward"; 0 pays nothing.
    using PackAmountSource = std::function<int(const std::string& productId)>;
    static void SetPackAmountSource(PackAmountSource source) { packAmountSource_ = std::move(source); }
    static int ConfiguredPackAmount(const std::string& productId);
    // Makes the shop pay the packs' soft currency with their deliveries (the wiring does it when
    // it makes the shop; a purchase through the facade does it too).
    static void Attach(ShopManager& shop);

    static const std::vector<GenericIapRequest>& IapRequests() { return iapRequests_; }
    static void ResetForTesting() {
        iapRequests_.clear();
        packAmountSource_ = nullptr;
    }

private:
    static void Buy(const KVProduct& product, int softCurrency, const PurchaseCallback& callback);
    static GenericIapRequest* OpenPackRequest(const std::string& productName);
    // The request of this product whose buyer waits for the store's answer; null when none does.
    static GenericIapRequest* AwaitingAnswer(const std::string& productName);
    static std::optional<size_t> LastRequestFor(const std::string& productId);
    // Names on the event the purchase activity of the last request for its "product_id" and the coins
    // that request pays; the request's index, if there is one.
    static std::optional<size_t> TagWithLastRequest(EventParams& eventParams);
    static inline std::vector<GenericIapRequest> iapRequests_;
    static inline PackAmountSource packAmountSource_;
};

}  // namespace Quintara::Economy
