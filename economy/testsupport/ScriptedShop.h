/*
 * Stands up a complete shop for one test: the constructor fills the scripted store, builds the
 * managers on it, installs them in KVShop and QuintaraShop and then initializes them. The same
 * product list feeds both the store and the shop manager's catalogue, so the two agree on ids. The
 * destructor clears the static state, which makes the object's lifetime the time the shop is
 * available.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "economy/KVShop.h"
#include "economy/credits/CreditManager.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/KVProductConfig.h"
#include "economy/store/ShopManager.h"
#include "economy/store/StoreIAPManager.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "platform/testsupport/ScriptedStoreService.h"

namespace Quintara::Economy::Testing {

// The shop library selling through the scripted store: a credit store in memory, the store
// purchase manager and the shop manager over a catalogue of the given products, installed as
// KVShop's and taken down again when it goes.
class ScriptedShop {
public:
    struct Product {
        std::string Name;
        KVProductType Type = KVProductType::KVNonConsumable;
        std::vector<KVSerialCredit> Credits;
        std::string Price = "1,99 €";
    };

    explicit ScriptedShop(std::vector<Product> products) : products_(std::move(products)) {
        // The store has to know the products before the managers start. Any type other than
        // KVConsumable is added as non-consumable.
        for (const auto& product : products_)
            store->Add(product.Name,
                       product.Type == KVProductType::KVConsumable ? Platform::StoreProductType::Consumable
                                                                   : Platform::StoreProductType::NonConsumable,
                       product.Price);
        credits = std::make_shared<CreditManager>(serializer, nullptr, creditTimers, analytics, &EveryGameCredit);
        credits->Initialize();
        iap = std::make_shared<StoreIAPManager>(analytics, store, KVKit::StoreName::Google, lockTimers);
        // The credit store and the shop manager share one serializer, so its saves count covers
        // both. The catalogue function holds this object's address and must not be called after it
        // is gone.
        shop = std::make_shared<ShopManager>(iap, credits, serializer, KVKit::StoreName::Google,
                                             [this] { return Catalogue(); });
        // Everything is installed before the managers are initialized, so code that runs during
        // their start can already reach them through the static calls.
        KVShop::SetCreditsForTesting(credits);
        KVShop::SetIAPForTesting(iap);
        KVShop::SetShopForTesting(shop);
        QuintaraShop::Attach(*shop);
        iap->Initialize();
        shop->Initialize();
    }
    ~ScriptedShop() {
        // Resets the static state as a whole; anything installed before this object was made is
        // not put back.
        KVShop::ResetForTesting();
        QuintaraShop::ResetForTesting();
    }
    ScriptedShop(const ScriptedShop&) = delete;
    ScriptedShop& operator=(const ScriptedShop&) = delete;

    static KVSerialCredit Credit(const std::string& name, double value) { return {name, 0, value}; }

    MemoryObjectSerializer serializer;
    // Two factories, because each remembers only its latest timer: a timer made for purchases
    // cannot displace the credit store's.
    ManualTimerFactory creditTimers, lockTimers;
    std::shared_ptr<RecordingShopAnalytics> analytics = std::make_shared<RecordingShopAnalytics>();
    std::shared_ptr<Platform::Testing::ScriptedStoreService> store =
        std::make_shared<Platform::Testing::ScriptedStoreService>();
    std::shared_ptr<CreditManager> credits;
    std::shared_ptr<StoreIAPManager> iap;
    std::shared_ptr<ShopManager> shop;

private:
    std::vector<KVProductConfig> Catalogue() const {
        KVProductConfig config;
        for (const auto& product : products_) {
            KVProductConfigEntry entry;
            entry.productType = product.Type;
            entry.Name = product.Name;
            entry.creditsToReceive = product.Credits;
            entry.isIap = true;
            // The store id is the product's name, the same id the constructor gave the scripted
            // store.
            entry.storeInfo.DefaultStoreID = product.Name;
            config.products.push_back(entry);
        }
        return {config};
    }

    std::vector<Product> products_;
};

}  // namespace Quintara::Economy::Testing
