#pragma once
#include <memory>
#include <string>

namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::Campaign {

// The rewarded-ad controller of a weekly event's screen at an ad location, over the ad network's
// adapter of the service locator; null (logged) when the game registers no adapter.
std::shared_ptr<Economy::Ads::IRewardedAdController> CreateEventRewardedAdController(const std::string& adLocation);

}  // namespace Quintara::Campaign
