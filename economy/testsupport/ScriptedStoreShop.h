#pragma once
#include <memory>
#include <string>
#include <vector>

#include "economy/KVShop.h"
#include "economy/credits/ICredits.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/KVProductConfig.h"
#include "economy/store/ShopManager.h"
#include "economy/store/StoreIAPManager.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "platform/testsupport/ScriptedStoreService.h"

namespace Quintara::Economy::Testing {

// The shop library as a store would run it, over the scripted store: the real store purchase
// manager and shop manager selling the products the test names, installed as KVShop::Shop() and
// KVShop::IAP(). A purchase is answered when the test has the store Deliver, Cancel or Fail it.
class ScriptedStoreShop {
public:
    // Adds a consumable (or another kind) at a price text; call before Start.
    ScriptedStoreShop& Sell(const std::string& name, const std::string& price = "1,99 €",
                            Platform::StoreProductType type = Platform::StoreProductType::Consumable) {
        store->Add(name, type, price);
        KVProductConfigEntry entry;
        entry.Name = name;
        entry.isIap = true;
        entry.storeInfo.DefaultStoreID = name;
        config.products.push_back(entry);
        return *this;
    }
    // Starts both managers over the credit store (KVShop::Credits() when none is given).
    void Start(std::shared_ptr<ICredits> credits = nullptr) {
        if (!credits) credits = KVShop::Credits();
        iap = std::make_shared<StoreIAPManager>(analytics, store, KVKit::StoreName::Google, timers);
        auto configs = config;
        shop = std::make_shared<ShopManager>(iap, credits, serializer, KVKit::StoreName::Google,
                                             [configs] { return std::vector<KVProductConfig>{configs}; });
        KVShop::SetIAPForTesting(iap);
        KVShop::SetShopForTesting(shop);
        iap->Initialize();
        shop->Initialize();
    }

    std::shared_ptr<Platform::Testing::ScriptedStoreService> store =
        std::make_shared<Platform::Testing::ScriptedStoreService>();
    std::shared_ptr<RecordingShopAnalytics> analytics = std::make_shared<RecordingShopAnalytics>();
    MemoryObjectSerializer serializer;
    ManualTimerFactory timers;
    KVProductConfig config;
    std::shared_ptr<StoreIAPManager> iap;
    std::shared_ptr<ShopManager> shop;
};

}  // namespace Quintara::Economy::Testing
