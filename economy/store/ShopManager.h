#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "economy/credits/ICredits.h"
#include "economy/store/IIAPManager.h"
#include "economy/store/IShop.h"
#include "economy/store/KVProductConfig.h"
#include "engine/core/Subscription.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/util/Event.h"
#include "persistence/json/IKVObjectSerializer.h"

namespace Quintara::Economy {

enum class PurchaseAttemptedEventType { Success = 0, NotPurchasable = 1, NotEnoughCurrency = 2 };

// The shop library's shop module: builds the catalogue from the product configuration assets,
// keeps the purchase counts under PERSISTENT_PURCHASE_COUNT, sells for credits, runs one store
// purchase at a time and grants what the store delivers. A delivery is reported as granted (so
// the store confirms it) only once its credits are in the credit store and saved. Main thread only.
class ShopManager : public IShop, public KVKit::IKVAppComponent {
public:
    static constexpr const char* PRODUCTS_CONFIGS_PATH = "KVShop";
    // The product assets' own folder inside PRODUCTS_CONFIGS_PATH (the credit assets lie beside it).
    static constexpr const char* PRODUCTS_FOLDER = "KVShop/Products";
    static constexpr const char* PERSISTENT_PURCHASE_COUNT = "_KVProductCount";

    using ConfigFunction = std::function<std::vector<KVProductConfig>()>;
    // Credits a game adds to one store delivery (the coins of a pack bought through the game's
    // facade): asked before the credits are granted; Granted is told once they were.
    struct DeliveryExtras {
        std::function<ICredits::CreditMap(const KVProductProtected& product, bool fromRestore)> Credits;
        std::function<void(const KVProductProtected& product, bool fromRestore)> Granted;
    };

    // Raised by every purchase with credits, of any shop.
    static inline KVKit::Event<KVProductProtected&, PurchaseAttemptedEventType> PurchaseAttemptedEvent;
    // Raised after a store delivery was granted.
    KVKit::Event<const KVProduct&, const IAPFinishedArgs&> IAPFinishedEvent;

    // Over the framework's object serializer, the build configuration's store and the product assets.
    static std::shared_ptr<ShopManager> Create(std::shared_ptr<IIAPManager> iapManager,
                                               std::shared_ptr<ICredits> credits);
    // Null managers are refused (ArgumentNullException naming the parameter). Without a
    // configuration function the assets of PRODUCTS_FOLDER are read (LoadConfigAssets).
    ShopManager(std::shared_ptr<IIAPManager> iapManager, std::shared_ptr<ICredits> creditsManager,
                Persistence::IKVObjectSerializer& serializer, KVKit::StoreName store,
                ConfigFunction getProductConfigs = nullptr);
    ~ShopManager() override;

    // Every ".json" file of PRODUCTS_FOLDER in file-name order, each a KVProductConfig; a file
    // that cannot be read is logged and skipped.
    static std::vector<KVProductConfig> LoadConfigAssets();
    // One product configuration from JSON text; throws on malformed content.
    static KVProductConfig ParseConfig(const std::string& jsonText);

    void SetDeliveryExtras(DeliveryExtras extras) { deliveryExtras_ = std::move(extras); }

    // IShop
    bool IsInitialized() const override { return iapManager_->StoreInitialized(); }
    std::vector<std::shared_ptr<KVProductProtected>> Products() const override { return catalogue_; }
    std::vector<std::shared_ptr<KVProductProtected>> PurchasableProducts() const override;
    std::vector<std::shared_ptr<KVProductProtected>> UnpurchasableProducts() const override;
    bool BuyWithCredits(KVProductProtected& product, const KVProductPrice& paymentMethod) override;
    void BuyWithIAP(const KVProduct& product, IAPPurchaseCompleted callback) override;
    std::shared_ptr<KVProductProtected> GetProduct(const std::string& name) const override;
    bool IsProductAvailable(const std::string& productName) const override;
    KVKit::Promise<void> RestorePurchases() override;
    std::optional<Platform::StoreProduct> GetSubscriptionInfo(const std::string& name) const override;

    // IKVAppComponent
    void Initialize() override;
    void Shutdown() override;
    void NotifyAppPause() override { SaveProductPurchaseCount(); }
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override { SaveProductPurchaseCount(); }
    // Ready once the store started or waiting for it timed out.
    bool Initialized() const override { return iapManager_->StoreInitialized() || iapManager_->TimeoutInitializing(); }

    const std::map<std::string, int>& ProductPurchaseCount() const { return productPurchaseCount_; }
    bool PurchaseInProgress() const { return buyCallback_.has_value(); }

private:
    void LoadProductPurchaseCount();
    void SaveProductPurchaseCount();
    void LoadProductConfiguration();
    void IncrementPurchaseCount(KVProductProtected& product);
    void IapManagerOnPurchaseSucceeded(IAPProductPurchasedEventArgs& args);
    void IapManagerOnPurchaseFailed(const IAPProductPurchaseFailedEventArgs& args);
    bool DeliverIapProduct(KVProductProtected& product, bool productFromRestore);
    std::optional<ICredits::CreditMap> CreditsOfDelivery(const KVProductProtected& product, bool productFromRestore);
    void RunCallback(bool succeeded, const std::string& productId, const std::string& receipt,
                     IAPFailureReason failureReason);

    std::shared_ptr<IIAPManager> iapManager_;
    std::shared_ptr<ICredits> creditsManager_;
    Persistence::IKVObjectSerializer& serializer_;
    KVKit::StoreName store_;
    ConfigFunction getProductConfigs_;
    DeliveryExtras deliveryExtras_;
    std::map<std::string, std::shared_ptr<KVProductProtected>> productsByName_;
    std::vector<std::shared_ptr<KVProductProtected>> catalogue_;  // catalogue order
    std::map<std::string, int> productPurchaseCount_;
    // The store purchase in progress: its callback and product name.
    std::optional<IAPPurchaseCompleted> buyCallback_;
    std::string buyProductName_;
    // The receipts of the deliveries granted in this run: one delivered again grants nothing.
    std::set<std::string> grantedReceipts_;
    Engine::Subscription purchaseSucceeded_;
    Engine::Subscription purchaseFailed_;
};

}  // namespace Quintara::Economy
