/*
 * Builds the catalogue from the product configurations, takes purchases with credits or through
 * the store, and grants what the store delivers. A store purchase starts in BuyWithIAP and ends in
 * one of the two event handlers, which match the answer to the waiting callback by product name.
 * Deliveries nobody waits for, such as restores, go through the same granting path without a
 * callback. On both ways of buying, credits are persisted before the purchase count, and that
 * order must be kept. Initialize must run first, since it fills the catalogue and connects the
 * store's events.
 */
#include "economy/store/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "economy/store/ProductConsumable.h"
#include "economy/store/ProductNonConsumable.h"
#include "economy/store/ProductSubscription.h"
#include "economy/store/RestoredCredits.h"
#include "economy/store/ShopUtils.h"
#include "engine/assets/Resources.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/InvalidOperationException.h"
#include "framework/errors/KVException.h"
#include "framework/log/LogManagement.h"
#include "persistence/json/KVObjectSerializer.h"

namespace Quintara::Economy {

namespace {

using KVKit::LogManagement;
constexpr const char* LogSource = "ShopManager";

const char* RestoredOrPurchased(bool fromRestore) { return fromRestore ? "restored" : "purchased"; }

// If the build configuration cannot be read, the shop is still created and uses the Google ids.
KVKit::StoreName BuildStore() {
    try {
        return KVKit::BuildConfig::Get().Store();
    } catch (const std::exception&) {
        return KVKit::StoreName::Google;
    }
}

std::vector<KVSerialCredit> ReadCredits(const nlohmann::json& list) {
    std::vector<KVSerialCredit> credits;
    for (const auto& credit : list) {
        KVSerialCredit entry;
        // Name and Value are required and at() throws without them, which fails the whole
        // configuration being parsed, not just this credit; a missing Type becomes 0.
        entry.Name = credit.at("Name").get<std::string>();
        entry.Type = credit.value("Type", 0);
        entry.Value = credit.at("Value").get<double>();
        credits.push_back(std::move(entry));
    }
    return credits;
}

}  // namespace

std::shared_ptr<ShopManager> ShopManager::Create(std::shared_ptr<IIAPManager> iapManager,
                                                 std::shared_ptr<ICredits> credits) {
    // No configuration function is passed, so the constructor falls back to LoadConfigAssets.
    return std::make_shared<ShopManager>(std::move(iapManager), std::move(credits),
                                         Persistence::KVObjectSerializer::Instance(), BuildStore());
}

ShopManager::ShopManager(std::shared_ptr<IIAPManager> iapManager, std::shared_ptr<ICredits> creditsManager,
                         Persistence::IKVObjectSerializer& serializer, KVKit::StoreName store,
                         ConfigFunction getProductConfigs)
    : iapManager_(std::move(iapManager)),
      creditsManager_(std::move(creditsManager)),
      serializer_(serializer),
      store_(store),
      getProductConfigs_(getProductConfigs ? std::move(getProductConfigs) : ConfigFunction(&LoadConfigAssets)) {
    if (!iapManager_) throw KVKit::ArgumentNullException("iapManager");
    if (!creditsManager_) throw KVKit::ArgumentNullException("creditsManager");
}

ShopManager::~ShopManager() = default;

// Only "products", each product's Name and the parts of a listed credit or payment method are
// required; other fields take defaults, so a product without a type is a consumable. Malformed
// JSON or a wrong value type throws to the caller.
KVProductConfig ShopManager::ParseConfig(const std::string& jsonText) {
    const auto json = nlohmann::json::parse(jsonText);
    KVProductConfig config;
    for (const auto& item : json.at("products")) {
        KVProductConfigEntry entry;
        // The number is not checked here: a type such as 7 is kept in the entry and turned away
        // when the catalogue is built.
        entry.productType = static_cast<KVProductType>(item.value("productType", 0));
        entry.Name = item.at("Name").get<std::string>();
        // The JSON is const, and operator[] on a const object requires the key to exist, so
        // contains() has to come first for each optional part.
        if (item.contains("paymentMethods"))
            for (const auto& bundle : item["paymentMethods"])
                entry.paymentMethods.push_back({ReadCredits(bundle.at("credits"))});
        if (item.contains("creditsToReceive")) entry.creditsToReceive = ReadCredits(item["creditsToReceive"]);
        if (item.contains("bonusToReceive")) entry.bonusToReceive = ReadCredits(item["bonusToReceive"]);
        if (item.contains("requiredSubscriptions"))
            entry.requiredSubscriptions = item["requiredSubscriptions"].get<std::vector<std::string>>();
        if (item.contains("storeInfo")) {
            const auto& info = item["storeInfo"];
            // Ids left out become empty strings, which GetStoreID replaces with the default id.
            // The order must follow the field order of KVProductConfigStoreInfo: default, Apple,
            // Amazon, Google.
            entry.storeInfo = {info.value("DefaultStoreID", ""), info.value("AppleStoreID", ""),
                               info.value("AmazonStoreID", ""), info.value("GoogleStoreID", "")};
        }
        entry.hidden = item.value("hidden", false);
        entry.isIap = item.value("isIap", false);
        entry.unfolded = item.value("unfolded", false);
        entry.specificStoreInfo = item.value("specificStoreInfo", false);
        config.products.push_back(std::move(entry));
    }
    return config;
}

std::vector<KVProductConfig> ShopManager::LoadConfigAssets() {
    std::vector<KVProductConfig> configs;
    for (const auto& [path, text] : Engine::Resources::LoadAllTexts(PRODUCTS_FOLDER)) {
        // The try is inside the loop, so an unreadable asset costs only its own products and the
        // others still load.
        try {
            configs.push_back(ParseConfig(text));
        } catch (const std::exception& e) {
            LogManagement::LogError(LogSource, "Product configuration " + path + " cannot be read: " + e.what());
        }
    }
    return configs;
}

std::vector<std::shared_ptr<KVProductProtected>> ShopManager::PurchasableProducts() const {
    std::vector<std::shared_ptr<KVProductProtected>> result;
    // Asked afresh at each call, since a purchase, a changed balance or a subscription's store
    // record can change the answer.
    for (const auto& product : catalogue_)
        if (product->IsPurchasable()) result.push_back(product);
    return result;
}

std::vector<std::shared_ptr<KVProductProtected>> ShopManager::UnpurchasableProducts() const {
    std::vector<std::shared_ptr<KVProductProtected>> result;
    for (const auto& product : catalogue_)
        if (!product->IsPurchasable()) result.push_back(product);
    return result;
}

std::shared_ptr<KVProductProtected> ShopManager::GetProduct(const std::string& name) const {
    const auto it = productsByName_.find(name);
    return it == productsByName_.end() ? nullptr : it->second;
}

bool ShopManager::IsProductAvailable(const std::string& productName) const {
    const auto product = GetProduct(productName);
    // The product must be in the catalogue and also be available according to the store manager;
    // an unknown name gives false without asking it.
    return product && iapManager_->IsProductAvailable(*product);
}

std::optional<Platform::StoreProduct> ShopManager::GetSubscriptionInfo(const std::string& name) const {
    const auto product = GetProduct(name);
    if (!product || product->StoreProductType() != Platform::StoreProductType::Subscription) return std::nullopt;
    return iapManager_->GetNativeProduct(*product);
}

// ---- the catalogue ----

void ShopManager::Initialize() {
    // Subscribed before InitializeProducts hands the catalogue to the store manager, so a purchase
    // delivered as soon as the products are registered is heard, and its product can be found by
    // name.
    purchaseSucceeded_ = iapManager_->PurchaseSucceeded.SubscribeScoped(
        [this](IIAPManager&, IAPProductPurchasedEventArgs& args) { IapManagerOnPurchaseSucceeded(args); });
    purchaseFailed_ = iapManager_->PurchaseFailed.SubscribeScoped(
        [this](IIAPManager&, const IAPProductPurchaseFailedEventArgs& args) { IapManagerOnPurchaseFailed(args); });
    // The counts must be loaded before the configuration, because each product takes its count
    // when it is constructed.
    LoadProductPurchaseCount();
    LoadProductConfiguration();
    iapManager_->InitializeProducts(catalogue_);
}

void ShopManager::Shutdown() {
    // Must come before the map is cleared, or an empty map would replace the saved counts.
    SaveProductPurchaseCount();
    productsByName_.clear();
    catalogue_.clear();
    productPurchaseCount_.clear();
    purchaseSucceeded_.Unsubscribe();
    purchaseFailed_.Unsubscribe();
}

void ShopManager::LoadProductPurchaseCount() {
    productPurchaseCount_ = serializer_.LoadAndDeserialize<std::map<std::string, int>>(PERSISTENT_PURCHASE_COUNT);
}

void ShopManager::SaveProductPurchaseCount() {
    serializer_.SerializeAndSave(PERSISTENT_PURCHASE_COUNT, productPurchaseCount_);
}

void ShopManager::LoadProductConfiguration() {
    for (const auto& config : getProductConfigs_()) {
        for (const auto& entry : config.products) {
            // The first entry of a name wins, across all configurations: if two of them define the
            // same name, the later one is dropped with a warning.
            if (productsByName_.count(entry.Name)) {
                LogManagement::LogWarning(LogSource, "Repeated item name");
                continue;
            }
            // A negative saved count would make the product's constructor throw, so -2 is read as
            // 0. Looking up an unknown name also adds it to the map with 0, and it is written with
            // the next save. Counts of names that have left the catalogue stay in the map.
            const int count = std::max(0, productPurchaseCount_[entry.Name]);
            std::shared_ptr<KVProductProtected> product;
            try {
                // A type outside the enum matches no case and leaves product null, which is
                // handled after the try.
                switch (entry.productType) {
                    case KVProductType::KVSubscription:
                        product = std::make_shared<ProductSubscription>(&entry, count, store_, iapManager_);
                        break;
                    case KVProductType::KVNonConsumable:
                        product = std::make_shared<ProductNonConsumable>(&entry, count, store_);
                        break;
                    case KVProductType::KVConsumable:
                        product = std::make_shared<ProductConsumable>(&entry, count, store_);
                        break;
                }
            } catch (const std::exception& e) {
                // Reached for instance when an entry names the same credit twice; only that
                // product is lost.
                LogManagement::LogError(LogSource, "Product " + entry.Name + " skipped: " + e.what());
                continue;
            }
            if (!product) {
                LogManagement::LogError(LogSource, "Invalid Product Type loaded");
                continue;
            }
            productsByName_[entry.Name] = product;
            catalogue_.push_back(product);
        }
    }
    if (catalogue_.empty())
        LogManagement::LogError(
            LogSource,
            "When using the Product Manager must have at least one product configuration at Resources/KVShop.");
}

void ShopManager::IncrementPurchaseCount(KVProductProtected& product) {
    // The product's own counter leads and the map entry is copied from it, so the two agree when
    // the map is saved. PropertyChanged listeners run inside this call, before the new count is
    // saved.
    product.IncrementCounter();
    productPurchaseCount_[product.Name] = product.PurchaseCount;
    SaveProductPurchaseCount();
}

// ---- purchases ----

bool ShopManager::BuyWithCredits(KVProductProtected& product, const KVProductPrice& paymentMethod) {
    // On false, nothing is persisted and the count stays as it was.
    const bool bought = product.BuyWithCredits(paymentMethod);
    if (!bought) return false;
    // The purchase count is the purchase's record and limits what may be bought again: the credits
    // are saved first (see CreditsWithRecord), so a kill between the two never leaves a counted
    // purchase that delivered nothing.
    creditsManager_->ForcePersist();
    IncrementPurchaseCount(product);
    return true;
}

void ShopManager::BuyWithIAP(const KVProduct& product, IAPPurchaseCompleted callback) {
    // The presence of a stored callback marks a purchase in progress, even if the function in it
    // is empty. RunCallback clears the mark.
    if (buyCallback_) throw KVKit::InvalidOperationException("Cannot buy a product with an ongoing purchase");
    // Callback and name are stored before BuyProduct, so an answer that arrives during that call
    // already finds them.
    buyCallback_ = std::move(callback);
    buyProductName_ = product.Name;
    iapManager_->BuyProduct(product.Name);
}

void ShopManager::IapManagerOnPurchaseSucceeded(IAPProductPurchasedEventArgs& args) {
    // A delivery of another product than the one being bought is not its answer.
    const bool answersPurchase = buyCallback_ && !args.ProductFromRestore && args.ProductName == buyProductName_;
    const auto product = GetProduct(args.ProductName);
    if (!product) {
        LogManagement::LogError(LogSource, "The " + std::string(RestoredOrPurchased(args.ProductFromRestore)) +
                                               " product " + args.ProductName +
                                               " is not registered and will be skipped");
        // The purchase is over: the next one must not be refused for it.
        if (answersPurchase) RunCallback(false, args.ProductName, "", IAPFailureReason::ProductUnavailable);
        return;
    }
    // Deliveries without a receipt cannot be told apart, so they skip this test and are not
    // remembered either.
    if (!args.Receipt.empty() && grantedReceipts_.count(args.Receipt)) {
        LogManagement::LogWarning(LogSource,
                                  "Product " + args.ProductName + " was delivered again with a receipt granted before");
        args.Delivered = true;  // granted once already: the store may forget it
    } else {
        args.Delivered = DeliverIapProduct(*product, args.ProductFromRestore);
        // Remembered only after a successful grant, so a refused delivery can come again with the
        // same receipt and be granted then.
        if (args.Delivered && !args.Receipt.empty()) grantedReceipts_.insert(args.Receipt);
    }
    // The callback runs last, when Delivered is settled. A delivery recognised by its receipt also
    // answers with success, as its credits were granted earlier.
    if (answersPurchase) {
        if (args.Delivered)
            RunCallback(true, args.ProductName, args.Receipt, IAPFailureReason::Unknown);
        else
            RunCallback(false, args.ProductName, "", IAPFailureReason::Unknown);
    }
}

// Returns no value when the delivery must be refused, but an empty map when there is simply
// nothing left to give. The caller counts the second case as delivered, so the two must stay
// distinct. A product granting 100 of a credit plus a bonus gives both on purchase, only the 100
// on a restored consumable, and on any other restore only the credits the player has run out of,
// without soft currency.
std::optional<ICredits::CreditMap> ShopManager::CreditsOfDelivery(const KVProductProtected& product,
                                                                  bool productFromRestore) {
    ICredits::CreditMap credits;
    if (!productFromRestore)
        credits = ShopUtils::ConcatCredits(product.CreditsToReceive(), product.BonusToReceive());
    else if (product.StoreProductType() == Platform::StoreProductType::Consumable)
        credits = product.CreditsToReceive();  // a late or replayed answer of a purchase never granted
    else
        credits = RestoredCredits::Missing(*creditsManager_, product.CreditsToReceive());
    // Extras are merged in before the check below, so a bad extra refuses the whole delivery just
    // as a bad product credit does.
    if (deliveryExtras_.Credits) {
        const auto extras = deliveryExtras_.Credits(product, productFromRestore);
        ShopUtils::AddCredits(credits, &extras);
    }
    // Everything is checked before anything changes, so a refused delivery grants nothing and a
    // later delivery of it grants it whole.
    for (const auto& [name, amount] : credits) {
        bool declared = true;
        // The call is made only to see whether it throws; the balance itself is not used.
        try {
            creditsManager_->GetCreditValue(name);
        } catch (const std::exception&) {
            declared = false;
        }
        // Written as !(amount > 0) so that NaN fails too, as every comparison with it is false;
        // isfinite then refuses infinity.
        if (!declared || !(amount > 0) || !std::isfinite(amount)) {
            LogManagement::LogError(LogSource, "Product " + product.Name + " cannot be granted: credit " + name +
                                                   " is not declared or its amount is not above zero");
            return std::nullopt;
        }
    }
    return credits;
}

bool ShopManager::DeliverIapProduct(KVProductProtected& product, bool productFromRestore) {
    // Consumables are left out because their count rises with each purchase: one bought 3 times
    // can still have a delivery that was never granted. A non-consumable or subscription with a
    // count of 1 or more is reported as delivered, with no credits, count or event.
    if (productFromRestore && product.StoreProductType() != Platform::StoreProductType::Consumable &&
        product.PurchaseCount > 0) {
        LogManagement::LogWarning(LogSource, "Ignoring product " + product.Name +
                                                 " restoration because it was already processed " +
                                                 std::to_string(product.PurchaseCount) + " times");
        return true;  // granted before: the store may forget it
    }
    try {
        const auto credits = CreditsOfDelivery(product, productFromRestore);
        if (!credits) return false;
        // With nothing to add, the delivery still goes on to be counted, so the next restore of a
        // non-consumable or subscription ends at the check above.
        if (!credits->empty()) creditsManager_->AddCredits(*credits, product.Name);
        // The credits are saved before the count: a restore skips a product counted before, so a
        // count saved alone would lose the purchase for good (see CreditsWithRecord).
        creditsManager_->ForcePersist();
        IncrementPurchaseCount(product);
    } catch (const std::exception& e) {
        // Returning false leaves Delivered unset, so the store keeps the purchase and can deliver
        // it again.
        LogManagement::LogError(LogSource, "Product " + product.Name + " was not granted: " + e.what());
        return false;
    }
    // The hook and the event come after credits and count are saved, so listeners see a finished
    // purchase. Neither runs for a restore skipped because of its count.
    if (deliveryExtras_.Granted) deliveryExtras_.Granted(product, productFromRestore);
    LogManagement::LogInfo(
        LogSource, "Product " + product.Name + " " + RestoredOrPurchased(productFromRestore) + " successfully.");
    IAPFinishedEvent.Invoke(product, IAPFinishedArgs(true));
    return true;
}

void ShopManager::IapManagerOnPurchaseFailed(const IAPProductPurchaseFailedEventArgs& args) {
    // A failure of another product leaves the running purchase waiting for its own answer.
    if (buyCallback_ && args.ProductName == buyProductName_) RunCallback(false, args.ProductName, "", args.FailReason);
}

void ShopManager::RunCallback(bool succeeded, const std::string& productId, const std::string& receipt,
                              IAPFailureReason failureReason) {
    // The state is cleared before the call, so the callback may start the next purchase at once
    // without being refused. Moving from an optional leaves it holding a moved-from value, so
    // without reset() BuyWithIAP would still see a purchase in progress.
    auto callback = std::move(buyCallback_);
    buyCallback_.reset();
    buyProductName_.clear();
    // The first test covers no purchase waiting, the second a purchase started with an empty
    // function.
    if (!callback || !*callback) return;
    try {
        (*callback)(succeeded, productId, receipt, failureReason);
    } catch (const std::exception& e) {
        // An exception from the callback stops here, so it does not travel back into the store
        // manager's event.
        LogManagement::LogError(LogSource, e.what());
    }
}

KVKit::Promise<void> ShopManager::RestorePurchases() {
    KVKit::Promise<void> promise;
    // The lambda holds the promise but not the shop manager, so a late answer does not depend on
    // this object still existing. The flag tells whether anything was restored, so a restore that
    // finds nothing is rejected as well.
    iapManager_->RestorePurchases([promise](bool restored) mutable {
        if (restored)
            promise.Resolve();
        else
            promise.Reject(KVKit::KVException("Restore failed", KVKit::KVStatusCode::ERROR_OPERATION));
    });
    return promise;
}

}  // namespace Quintara::Economy
