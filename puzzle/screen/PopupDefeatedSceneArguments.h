/*
 * Bundles what the defeat popup works with for the trip through the scene loader: the rewarded-ad
 * controller, the lives configuration, and the callback that carries the popup's resolution back
 * to the caller.
 */
#pragma once
#include <functional>
#include <memory>

#include "economy/ads/IRewardedAdController.h"
#include "puzzle/lives/DefeatResolution.h"
#include "puzzle/lives/NonogramHealthConfig.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Nonogram {

// What the defeat popup ("popup-defeat-condition"/"PopupDefeatCondition") is opened with.
class PopupDefeatedSceneArguments : public SceneManagement::SceneArguments {
public:
    static constexpr const char* BundleName = "popup-defeat-condition";
    static constexpr const char* SceneName = "PopupDefeatCondition";

    // Takes its arguments by value and moves them into the new object, so a caller that passes
    // copies keeps its own. Nothing is checked here: a null controller or an empty callback is
    // stored as given.
    static std::shared_ptr<PopupDefeatedSceneArguments> Create(
        std::shared_ptr<Economy::Ads::IRewardedAdController> adController, NonogramHealthConfig remoteConfig,
        std::function<void(DefeatResolution)> callback) {
        auto args = std::make_shared<PopupDefeatedSceneArguments>();
        args->AdController = std::move(adController);
        args->RemoteConfig = std::move(remoteConfig);
        args->ResolutionCallback = std::move(callback);
        return args;
    }

    std::function<void(DefeatResolution)> ResolutionCallback;
    std::shared_ptr<Economy::Ads::IRewardedAdController> AdController;
    NonogramHealthConfig RemoteConfig;
};

}  // namespace Quintara::Nonogram
