/*
 * Builds a rewarded-ad controller for one ad location. The adapter is looked up on each call, so
 * it must be registered before a screen asks for its controller, and callers must handle a null
 * result.
 */
#include "campaigns/surprise/EventRewardedAd.h"

#include "economy/ads/RewardedAdController.h"
#include "engine/core/Debug.h"
#include "platform/ads/IRewardedAdapter.h"
#include "startup/services/GameServices.h"

namespace Quintara::Campaign {

std::shared_ptr<Economy::Ads::IRewardedAdController> CreateEventRewardedAdController(const std::string& adLocation) {
    auto adapter = ServiceLocator::GameServices::GetService<Platform::Zandrel::IRewardedAdapter>();
    if (!adapter) {
        Engine::Debug::LogError("[EventRewardedAd] No rewarded ad adapter is registered for " + adLocation);
        return nullptr;
    }
    return std::make_shared<Economy::Ads::RewardedAdController>(adapter, adLocation);
}

}  // namespace Quintara::Campaign
