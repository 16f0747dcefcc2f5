#pragma once
#include <functional>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Shop {

// The shop opened from the daily calendar: what runs when it closes.
class PopShopDailySceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;
};

}  // namespace Quintara::Shop
