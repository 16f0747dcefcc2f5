#include "economy/KVShop.h"

#include "analytics/KVAnalytics.h"
#include "economy/analytics/ShopAnalytics.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/time/KVTimer.h"
#include "persistence/json/KVObjectSerializer.h"

namespace Quintara::Economy {

void KVShop::Initialize(KVKit::KVAppLifecycleManager& lifecycleManager) { InitializeCreditsOnly(lifecycleManager); }

void KVShop::InitializeCreditsOnly(KVKit::KVAppLifecycleManager& lifecycleManager) {
    auto analytics = CreateShopAnalytics();
    auto credits = CreateCredits(lifecycleManager, KVKit::KVApp::RemoteConfig(), analytics);
    devTools_ = std::make_shared<DevTools>(credits);
}

std::shared_ptr<IShopAnalytics> KVShop::CreateShopAnalytics() {
    if (!shopAnalytics_) shopAnalytics_ = std::make_shared<ShopAnalytics>(Analytics::KVAnalytics::SharedInstance());
    return shopAnalytics_;
}

std::shared_ptr<CreditManager> KVShop::CreateCredits(KVKit::KVAppLifecycleManager& lifecycleManager,
                                                     KVKit::IRemoteConfig* remoteConfig,
                                                     std::shared_ptr<IShopAnalytics> shopAnalytics) {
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
    CreditManager::ResetForTesting();
}

}  // namespace Quintara::Economy
