/*
 * Confirms the download prompt by setting the static flag that the waiting start-up polls, then
 * unloads the popup's scene.
 */
#include "startup/boot/PopupDownloadDLC.h"

#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Initialization {

void PopupDownloadDLC::Continue() {
    // Set before the loader is looked up, so the start-up goes on even when no loader can close
    // the popup.
    ShouldContinue = true;
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->UnloadScene(Constants::AssetBundleNames::PopupWantCloudSync, Constants::SceneNames::PopupDownloadDLC);
}

}  // namespace Quintara::Initialization
