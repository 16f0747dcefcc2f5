/*
 * Builds the shop library's parts on demand and keeps each in a static slot, so a later request
 * finds the first one again. Start-up makes the analytics, hands them to the credit store and puts
 * developer tools on top. The credit store, purchase manager and shop are also registered as
 * lifecycle modules when they are made, and the filled slot is what prevents a second
 * registration.
 */
#include "economy/KVShop.h"

#include "analytics/KVAnalytics.h"
#include "economy/analytics/ShopAnalytics.h"
#include "economy/shop/QuintaraShop.h"
#include "economy/store/IAPManagerFactory.h"
#include "economy/store/KVProduct.h"
#include "economy/store/ShopManager.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/time/KVTimer.h"
#include "persistence/json/KVObjectSerializer.h"
#include "platform/store/LinuxStoreService.h"

namespace Quintara::Economy {

void KVShop::Initialize(KVKit::KVAppLifecycleManager& lifecycleManager) { InitializeCreditsOnly(lifecycleManager); }

void KVShop::InitializeCreditsOnly(KVKit::KVAppLifecycleManager& lifecycleManager) {
    auto analytics = CreateShopAnalytics();
    auto credits = CreateCredits(lifecycleManager, KVKit::KVApp::RemoteConfig(), analytics);
    // Unlike the credit store, the tools are replaced on each call; a pointer taken earlier from
    // GetDevTools() keeps the older object.
    devTools_ = std::make_shared<DevTools>(credits);
}

std::shared_ptr<IShopAnalytics> KVShop::CreateShopAnalytics() {
    // An instance already in the shared product slot wins over the one kept here. After this
    // method both slots hold the same object, so products and the shop report to one place.
    if (KVProductProtected::shopAnalytics) shopAnalytics_ = KVProductProtected::shopAnalytics;
    if (!shopAnalytics_) shopAnalytics_ = std::make_shared<ShopAnalytics>(Analytics::KVAnalytics::SharedInstance());
    KVProductProtected::shopAnalytics = shopAnalytics_;
    return shopAnalytics_;
}

std::shared_ptr<IIAPManagerComponent> KVShop::CreateIAPManager(KVKit::KVAppLifecycleManager& lifecycleManager,
                                                               std::shared_ptr<IShopAnalytics> shopAnalytics,
                                                               std::shared_ptr<Platform::IStoreService> storeService) {
    // With a manager already kept, the analytics and store service passed in are ignored. The cast
    // yields null if an installed IAP does not implement the component interface.
    if (iap_) return std::dynamic_pointer_cast<IIAPManagerComponent>(iap_);
    if (!storeService) storeService = std::make_shared<Platform::LinuxStoreService>();
    auto manager =
        IAPManagerFactory::Create(std::move(shopAnalytics), std::move(storeService), KVKit::KVTimer::Instance());
    lifecycleManager.RegisterModule(manager);
    iap_ = manager;
    return manager;
}

void KVShop::CreateShop(KVKit::KVAppLifecycleManager& lifecycleManager, std::shared_ptr<IIAPManager> iapManager,
                        std::shared_ptr<ICredits> creditsManager) {
    if (shop_) return;
    auto shop = ShopManager::Create(std::move(iapManager), std::move(creditsManager));
    QuintaraShop::Attach(*shop);  // before the store can deliver anything
    lifecycleManager.RegisterModule(shop);
    shop_ = shop;
}

std::shared_ptr<CreditManager> KVShop::CreateCredits(KVKit::KVAppLifecycleManager& lifecycleManager,
                                                     KVKit::IRemoteConfig* remoteConfig,
                                                     std::shared_ptr<IShopAnalytics> shopAnalytics) {
    // The first call decides the remote configuration and analytics; later arguments have no
    // effect until the slot is cleared.
    if (credits_) return std::dynamic_pointer_cast<CreditManager>(credits_);
    auto manager = std::make_shared<CreditManager>(Persistence::KVObjectSerializer::Instance(), remoteConfig,
                                                   KVKit::KVTimer::Instance(), std::move(shopAnalytics));
    lifecycleManager.RegisterModule(manager);
    credits_ = manager;
    return manager;
}

void KVShop::ResetForTesting() {
    credits_.reset();
    devTools_.reset();
    shopAnalytics_.reset();
    shop_.reset();
    iap_.reset();
    // This slot must be cleared too, or the next CreateShopAnalytics would take the old instance
    // back from it.
    KVProductProtected::shopAnalytics.reset();
    CreditManager::ResetForTesting();
}

}  // namespace Quintara::Economy
