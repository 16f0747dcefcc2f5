#pragma once
#include <memory>

#include "framework/time/DateTime.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::Campaign {

// What the daily calendar ("daily-level-select"/"DailyLevelSelect") is opened with.
class DailyLevelSelectSceneArguments : public SceneManagement::SceneArguments {
public:
    // The month and day shown first; the local time of the moment the arguments are made.
    KVKit::DateTime StartDate = KVKit::DateTime::Now();
    // Play the month progress's medal animations (a daily level was completed since last time).
    bool AnimateMilestones = false;
    // May be empty.
    std::shared_ptr<Economy::Ads::IRewardedAdController> VideoAdController;
};

}  // namespace Quintara::Campaign
