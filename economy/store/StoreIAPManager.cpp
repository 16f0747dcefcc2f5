/*
 * Sells products through the platform store and passes its answers on as two events. Initialize
 * builds the store description, InitializeProducts registers the catalogue and starts the service,
 * and OnInitialized hands back the controller that purchases, prices and restores need. BuyProduct
 * takes a lock made of a transaction id, a product name and a timer; ProcessPurchase,
 * OnPurchaseFailed, LockTimeout or an Apple restore releases it. PurchaseSucceeded handlers write
 * their verdict into the event arguments, and that verdict decides what the store is told. For
 * other stores, a restore checks the receipts of the shop's purchasable products here.
 */
#include "economy/store/StoreIAPManager.h"

#include "analytics/KVAnalytics.h"
#include "economy/KVShop.h"
#include "economy/store/IAPStoreBuilder.h"
#include "economy/store/KVProduct.h"
#include "economy/store/RestoredCredits.h"
#include "engine/core/Debug.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/log/LogManagement.h"
#include "startup/services/GameServices.h"
#include "startup/services/ICrashReporter.h"

namespace Quintara::Economy {

namespace {

using KVKit::LogManagement;
constexpr const char* LogSource = "StoreIAPManager";

bool NotAnError(Platform::PurchaseFailureReason reason) {
    return reason == Platform::PurchaseFailureReason::PaymentDeclined ||
           reason == Platform::PurchaseFailureReason::UserCancelled;
}

}  // namespace

StoreIAPManager::StoreIAPManager(std::shared_ptr<IShopAnalytics> analytics,
                                 std::shared_ptr<Platform::IStoreService> service, KVKit::StoreName store,
                                 KVKit::ITimerFactory& timers, Clock clock)
    : shopAnalytics_(std::move(analytics)),
      service_(std::move(service)),
      storeType_(store),
      timers_(timers),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {
    if (!shopAnalytics_) throw KVKit::ArgumentNullException("shopAnalytics");
    if (!service_) throw KVKit::ArgumentNullException("storeService");
}

StoreIAPManager::~StoreIAPManager() {
    // The timer's callback captures this, so a timer left running would call into a destroyed
    // object.
    if (purchaseTimer_ && purchaseTimer_->IsActive()) purchaseTimer_->Stop();
}

// ---- start-up ----

void StoreIAPManager::Initialize() {
    if (!controller_) InitializeStore();
}

void StoreIAPManager::InitializeStore() { iapStore_ = IAPStoreBuilder().SetStoreType(storeType_).Build(); }

void StoreIAPManager::InitializeProducts(const std::vector<std::shared_ptr<KVProductProtected>>& products) {
    // The wait is timed even when the next line returns. With no purchasing module,
    // TimeoutInitializing says false for 5000 ms after this call and then true, so a caller
    // waiting on it is let go. Initialize must have run before, or iapStore_ is empty and nothing
    // gets registered.
    initializeProductStartTime_ = clock_();
    if (StoreInitialized() || !iapStore_ || !iapStore_->PurchasingModule) return;
    Platform::ConfigurationBuilder configuration(*iapStore_->PurchasingModule);
    LogManagement::LogInfo(LogSource, "Initializing products");
    for (const auto& product : products) {
        if (!product->IsIAP || product->StoreId.empty()) continue;
        // Registered under the product's Name, and the store's answers are matched by it:
        // ProcessPurchase compares the Id it receives with the name being bought.
        configuration.AddProduct(product->Name, product->StoreProductType(), product->StoreId, iapStore_->StoreName);
        LogManagement::LogInfo(LogSource, "Registering product " + product->Name + " with store id " +
                                              product->StoreId + " and productId " + product->Name);
    }
    service_->Initialize(*this, configuration);
}

void StoreIAPManager::OnInitialized(Platform::IStoreController& storeController,
                                    Platform::IExtensionProvider& storeExtensions) {
    controller_ = &storeController;
    extensions_ = &storeExtensions;
    LogManagement::LogInfo(LogSource, "Initialized");
}

// Leaves controller_ null, so the manager stays uninitialized and whoever waits is let go by
// TimeoutInitializing.
void StoreIAPManager::OnInitializeFailed(Platform::InitializationFailureReason reason) {
    LogManagement::LogError(
        LogSource, std::string("OnInitializeFailed InitializationFailureReason: ") + Platform::ToString(reason));
}

bool StoreIAPManager::TimeoutInitializing() const {
    if (StoreInitialized()) return false;
    // Without a start time InitializeProducts has not been called, so there is nothing to wait
    // for.
    if (!initializeProductStartTime_) return true;
    // Strictly more than the limit: at 5000 ms the answer is still false, at 5001 ms it is true.
    return clock_() - *initializeProductStartTime_ > std::chrono::milliseconds(INITIALIZE_PRODUCT_TIMEOUT_MS);
}

// ---- purchases ----

void StoreIAPManager::BuyProduct(const std::string& productName) {
    using Reason = Platform::PurchaseFailureReason;
    // The refusals from here down to the lock raise PurchaseFailed without touching the lock. A
    // request for B while A is being bought fails for B, and A keeps its id, name and timer.
    if (!StoreInitialized())
        return FailPurchase(productName, Reason::PurchasingUnavailable, "Cannot buy a product before initialization");
    if (PurchaseInProgress())
        return FailPurchase(productName, Reason::PurchasingUnavailable, "There is another purchase in progress");
    if (AlreadyOwnsProduct(productName)) return FailPurchase(productName, Reason::DuplicateTransaction, "");
    const auto product = controller_->GetProduct(productName);
    if (!product)
        return FailPurchase(productName, Reason::ProductUnavailable,
                            "Buy[" + productName + "] FAIL. Not purchasing product, product not found");
    if (!product->availableToPurchase)
        return FailPurchase(
            productName, Reason::PurchasingUnavailable,
            "Buy[" + productName + "] FAIL. Not purchasing product, product is not available for purchase");
    // A non-empty id is what marks a purchase as in progress. Id, name and timer are set before
    // InitiatePurchase, so an answer given inside that call already matches and is not taken for a
    // restored one.
    currentTransactionId_ = Analytics::KVAnalytics::GenerateUniqueString();
    currentProductName_ = productName;
    purchaseTimer_ = timers_.CreateTimer(PURCHASE_LOCK_SECONDS, [this, productName] { LockTimeout(productName); });
    purchaseTimer_->Start();
    shopAnalytics_->LogIapRequest(product->Id, product->metadata.isoCurrencyCode, currentTransactionId_,
                                  product->metadata.localizedPrice);
    controller_->InitiatePurchase(productName);
}

bool StoreIAPManager::AlreadyOwnsProduct(const std::string& productName) const {
    const auto product = controller_ ? controller_->GetProduct(productName) : std::nullopt;
    if (!product || !product->hasReceipt) return false;
    switch (product->Type) {
        case Platform::StoreProductType::NonConsumable:
            return true;
        case Platform::StoreProductType::Consumable:
            return false;
        case Platform::StoreProductType::Subscription:
            // The receipt of a lapsed subscription does not count as owning it, so it can be
            // bought anew.
            return product->subscriptionActive;
    }
    return false;
}

// Reports the failure and leaves the lock alone. Callers that end a purchase call EndPurchaseLock
// first, so a PurchaseFailed handler finds no purchase in progress and may start the next one.
void StoreIAPManager::FailPurchase(const std::string& productName, Platform::PurchaseFailureReason reason,
                                   const std::string& message) {
    PurchaseFailed.Invoke(*this, IAPProductPurchaseFailedEventArgs{productName, reason});
    const std::string text = "Purchase of product " + productName +
                             " failed with reason: " + Platform::ToString(reason) +
                             "; ErrorCode: " + (message.empty() ? "unknown" : message);
    if (NotAnError(reason))
        LogManagement::LogInfo(LogSource, text);
    else
        LogManagement::LogError(LogSource, text);
}

void StoreIAPManager::EndPurchaseLock() {
    if (!PurchaseInProgress()) return;
    currentTransactionId_.clear();
    currentProductName_.clear();
    if (purchaseTimer_ && purchaseTimer_->IsActive()) purchaseTimer_->Stop();
}

void StoreIAPManager::LockTimeout(const std::string& productName) {
    if (purchaseTimer_ && purchaseTimer_->IsActive()) purchaseTimer_->Stop();  // one-shot
    // A timer for A that fires while B is being bought, or after the purchase was answered, must
    // not release or fail anything.
    if (!PurchaseInProgress() || currentProductName_ != productName) return;
    EndPurchaseLock();
    FailPurchase(productName, Platform::PurchaseFailureReason::PurchasingUnavailable,
                 "lock purchase timeout after " + std::to_string(static_cast<int>(PURCHASE_LOCK_SECONDS)) + " s");
}

Platform::PurchaseProcessingResult StoreIAPManager::ProcessPurchase(const Platform::StoreProduct& purchasedProduct) {
    const bool answersPurchase = PurchaseInProgress() && purchasedProduct.Id == currentProductName_;
    const bool productFromRestore = !answersPurchase;
    // Copied before EndPurchaseLock clears the member, so the analytics below carry the id that
    // LogIapRequest was given.
    const std::string transactionId =
        answersPurchase ? currentTransactionId_ : Analytics::KVAnalytics::GenerateUniqueString();
    IAPProductPurchasedEventArgs args{purchasedProduct.Id, productFromRestore, purchasedProduct.receipt};
    // Handlers run inside this call and set args.Delivered, so granting must be finished when it
    // returns. The lock is still held meanwhile, which makes BuyProduct refuse a purchase started
    // from a handler.
    PurchaseSucceeded.Invoke(*this, args);
    // Released whether or not the delivery was granted, so an ungranted one does not block the
    // next purchase for the rest of the 60 seconds.
    if (answersPurchase) EndPurchaseLock();
    SendPurchaseAnalytics(args.Delivered, purchasedProduct, transactionId, productFromRestore);
    if (!args.Delivered) {
        LogManagement::LogWarning(
            LogSource, "Purchase of " + purchasedProduct.Id + " was not granted; it stays pending with the store");
        return Platform::PurchaseProcessingResult::Pending;
    }
    return Platform::PurchaseProcessingResult::Complete;
}

void StoreIAPManager::OnPurchaseFailed(const Platform::StoreProduct& product, Platform::PurchaseFailureReason reason) {
    // Only the purchase in progress ends; a failure of another product leaves it running.
    if (product.Id == currentProductName_) EndPurchaseLock();
    FailPurchase(product.Id, reason, "");
}

void StoreIAPManager::SendPurchaseAnalytics(bool valid, const Platform::StoreProduct& product,
                                            const std::string& transactionId, bool productFromRestore) {
    shopAnalytics_->LogIapPurchase(product.Id, product.metadata.isoCurrencyCode, transactionId,
                                   product.metadata.localizedPrice, productFromRestore);
    auto& analytics = Analytics::KVAnalytics::Instance();
    analytics.LogPurchase(product.Id, static_cast<float>(product.metadata.localizedPrice),
                          product.metadata.isoCurrencyCode);
    analytics.LogPurchase(valid, product, transactionId, productFromRestore);
    // Counts purchases granted to a buyer here; a replayed or restored delivery would otherwise be
    // counted again.
    if (valid && !productFromRestore) analytics.IncrementUserProperty(CUMULATIVE_PURCHASES, 1);
}

// ---- restore, prices ----

void StoreIAPManager::RestorePurchases(std::function<void(bool)> callback) {
    if (!StoreInitialized()) {
        LogManagement::LogError(LogSource, "RestorePurchases FAIL. Not initialized.");
        if (callback) callback(false);
        return;
    }
    if (iapStore_ && iapStore_->Type == KVKit::StoreName::Apple) {
        // Every replayed purchase counts as restored; a purchase in progress is ended first, so
        // its buyer is answered (a replay of it still grants it).
        if (PurchaseInProgress()) {
            const std::string productName = currentProductName_;
            EndPurchaseLock();
            FailPurchase(productName, Platform::PurchaseFailureReason::PurchasingUnavailable,
                         "a restore of purchases started");
        }
        extensions_->RestoreTransactions(std::move(callback));
        return;
    }
    bool result = false;
    if (const auto shop = KVShop::Shop()) {
        for (const auto& product : shop->PurchasableProducts()) {
            // Guards each product by itself, so one that throws does not keep the following ones
            // from being tried.
            try {
                // The call stands left of the || so that it runs even when an earlier product
                // already made result true.
                result = RestoreProduct(*product) || result;
            } catch (const std::exception& e) {
                const std::string message = std::string("RestorePurchases failed with an exception: ") + e.what();
                Engine::Debug::LogException(message);
                if (auto reporter = ServiceLocator::GameServices::GetService<Services::ICrashReporter>())
                    reporter->RecordNonFatalError(message);
                result = false;
            }
        }
    }
    if (callback) callback(result);
}

bool StoreIAPManager::RestoreProduct(KVProductProtected& product) {
    if (!product.IsIAP) return false;  // sold for credits only: the store has no record of it
    const auto record = controller_->GetProduct(product.Name);
    if (!record) {
        Engine::Debug::LogError("No product with ID: '" + product.Name + "'");
        return false;
    }
    // A count above 0 means the purchase is already recorded, so its credits are not handed out a
    // second time.
    if (product.PurchaseCount > 0 || !record->hasReceipt) return false;
    if (record->Type == Platform::StoreProductType::Consumable) return false;
    if (record->Type == Platform::StoreProductType::Subscription && !record->subscriptionActive) return false;
    // Looked up before the counter moves, so a product is not counted as bought while there is
    // nowhere to put its credits.
    const auto credits = KVShop::Credits();
    if (!credits) return false;
    product.IncrementCounter();
    // SetCredits replaces a balance, so it is fed just the credits that Missing reports: a product
    // giving 1 to a player who holds 3 leaves the 3 alone.
    for (const auto& [name, amount] : RestoredCredits::Missing(*credits, product.CreditsToReceive()))
        credits->SetCredits(name, amount, "Restore Purchases");
    Engine::Debug::Log("Product " + product.Name + " restored");
    return true;
}

std::string StoreIAPManager::GetProductLocalizedPrice(const KVProduct& product) {
    LogManagement::LogInfo(LogSource, "Get Product Localized Price:" + product.Name);
    const auto record = GetNativeProduct(product);
    if (!record) return UNAVAILABLE_PRICE_STRING;
    LogManagement::LogInfo(LogSource, record->metadata.localizedPriceString);
    return record->metadata.localizedPriceString;
}

// True once the store has a record of the product. It does not look at availableToPurchase, which
// BuyProduct checks on its own.
bool StoreIAPManager::IsProductAvailable(const KVProduct& product) { return GetNativeProduct(product).has_value(); }

std::optional<Platform::StoreProduct> StoreIAPManager::GetNativeProduct(const KVProduct& product) {
    if (!StoreInitialized()) return std::nullopt;
    return controller_->GetProduct(product.Name);
}

}  // namespace Quintara::Economy
