#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/IKVAppComponent.h"
#include "framework/util/Event.h"
#include "platform/store/StoreService.h"

namespace Quintara::Economy {

class KVProductProtected;
class KVProduct;

// The store's reason for a failed purchase.
using IAPFailureReason = Platform::PurchaseFailureReason;

// The answer of one store purchase.
using IAPPurchaseCompleted = std::function<void(bool succeeded, const std::string& productId,
                                                const std::string& receipt, IAPFailureReason failureReason)>;

// A purchase the store delivered. The listener that grants it sets Delivered; the store
// purchase manager confirms the purchase to the store only then, so a purchase whose credits
// were not granted stays with the store and comes again.
struct IAPProductPurchasedEventArgs {
    std::string ProductName;
    bool ProductFromRestore = false;
    std::string Receipt;
    bool Delivered = false;
};

struct IAPProductPurchaseFailedEventArgs {
    std::string ProductName;
    IAPFailureReason FailReason = IAPFailureReason::Unknown;
};

struct IAPFinishedArgs {
    explicit IAPFinishedArgs(bool transactionSucceeded) : TransactionSucceeded(transactionSucceeded) {}
    bool TransactionSucceeded;
};

// The store purchase manager as the shop manager sees it. Purchases are answered through the two
// events, on the main thread.
class IIAPManager {
public:
    virtual ~IIAPManager() = default;

    KVKit::Event<IIAPManager&, IAPProductPurchasedEventArgs&> PurchaseSucceeded;
    KVKit::Event<IIAPManager&, const IAPProductPurchaseFailedEventArgs&> PurchaseFailed;

    virtual std::string GetProductLocalizedPrice(const KVProduct& product) = 0;
    virtual bool IsProductAvailable(const KVProduct& product) = 0;
    // The callback gets whether anything was restored.
    virtual void RestorePurchases(std::function<void(bool)> callback) = 0;
    // Starts a store purchase of the catalogue name.
    virtual void BuyProduct(const std::string& productName) = 0;
    // Registers the catalogue with the store service.
    virtual void InitializeProducts(const std::vector<std::shared_ptr<KVProductProtected>>& products) = 0;
    virtual std::optional<Platform::StoreProduct> GetNativeProduct(const KVProduct& product) = 0;
    // Whether the store has started (the module's own readiness is IKVAppComponent::Initialized).
    virtual bool StoreInitialized() const = 0;
    // Whether waiting for the store to start has taken too long.
    virtual bool TimeoutInitializing() const = 0;
};

// A store purchase manager that is also a framework module.
class IIAPManagerComponent : public IIAPManager, public KVKit::IKVAppComponent {};

}  // namespace Quintara::Economy
