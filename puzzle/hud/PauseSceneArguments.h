#pragma once
#include <functional>
#include <memory>

#include "campaigns/PackageResourcesProvider.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Nonogram {

// What the pause popup ("popup-pause"/"PopupPause") is opened with: one action for each way out
// and the level's package.
class PauseSceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> ExitLevel;
    std::function<void()> ReloadLevel;
    std::function<void()> ExitPack;
    std::function<void()> OnClose;
    std::function<void()> ShowTutorial;
    std::shared_ptr<Campaign::PackageResourcesProvider> Package;
};

}  // namespace Quintara::Nonogram
