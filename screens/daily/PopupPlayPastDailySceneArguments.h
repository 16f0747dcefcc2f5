#pragma once
#include "framework/time/DateTime.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Daily {

// What the past-day purchase popup ("popup-play-past-daily"/"PopupPlayPastDaily") is opened with.
class PopupPlayPastDailySceneArguments : public SceneManagement::SceneArguments {
public:
    // The offered day.
    KVKit::DateTime LevelDate;
    // Its soft-currency price.
    int DailyPrice = 0;
};

}  // namespace Quintara::Daily
