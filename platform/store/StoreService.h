#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The app stores a store service can sell through.
struct StoreNames {
    static constexpr const char* GooglePlay = "GooglePlay";
    static constexpr const char* AppleAppStore = "AppleAppStore";
    static constexpr const char* AmazonAppStore = "AmazonApps";
};

// How a store product is used up: consumable 0, non-consumable 1, subscription 2.
enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Why a purchase did not go through.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7
};
const char* ToString(PurchaseFailureReason reason);

// Why the store could not start.
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
const char* ToString(InitializationFailureReason reason);

// The listener's answer to a delivered purchase: Complete confirms it to the store, Pending keeps
// it with the store, which delivers it again later (at the next start at the latest).
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

// A purchasing module: which store the service talks to.
struct PurchasingModule {
    std::string StoreName;
};

// One product registered with the store: its product id, its type, and its id in each named store.
struct ProductDefinition {
    std::string Id;
    StoreProductType Type = StoreProductType::Consumable;
    std::vector<std::pair<std::string, std::string>> StoreSpecificIds;  // store name, store id
};

// The store's configuration: the purchasing module and the products added to it.
struct ConfigurationBuilder {
    explicit ConfigurationBuilder(PurchasingModule purchasingModule) : Module(std::move(purchasingModule)) {}
    void AddProduct(const std::string& id, StoreProductType type, const std::string& storeId,
                    const std::string& storeName) {
        Products.push_back({id, type, {{storeName, storeId}}});
    }
    PurchasingModule Module;
    std::vector<ProductDefinition> Products;
};

// What the store tells about a product.
struct ProductMetadata {
    std::string localizedPriceString;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

// A product as the store knows it.
struct StoreProduct {
    std::string Id;
    StoreProductType Type = StoreProductType::Consumable;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    std::string receipt;
    // For a subscription with a receipt: whether it runs now.
    bool subscriptionActive = false;
};

// The store once started: its products and the purchase sheet.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The product of that id, or nothing.
    virtual std::optional<StoreProduct> GetProduct(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    // Confirms a purchase answered Pending before.
    virtual void ConfirmPendingPurchase(const std::string& id) = 0;
};

// The store-specific extensions; restoring transactions exists on the Apple App Store only.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // Replays every owned product through ProcessPurchase, then calls back with success.
    virtual void RestoreTransactions(std::function<void(bool)> onRestored) = 0;
};

// What the store tells the app, on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& purchasedProduct) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
};

// The store-purchasing service. The listener must outlive the service's use of it.
class IStoreService {
public:
    virtual ~IStoreService() = default;
    virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) = 0;
};

}  // namespace Platform
