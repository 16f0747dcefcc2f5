/*
 * Sets ShouldContinue, then unloads the popup's scene if a scene loader is registered; without a
 * loader the flag is still set.
 */
#include "startup/PopupDownloadDLC.h"

#include "startup/AssetBundleNames.h"
#include "startup/GameServices.h"
#include "startup/ISceneLoader.h"
#include "startup/SceneNames.h"

namespace Quintara::Initialization {

void PopupDownloadDLC::Continue() {
    ShouldContinue = true;
    if (auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>())
        loader->UnloadScene(Constants::AssetBundleNames::PopupWantCloudSync, Constants::SceneNames::PopupDownloadDLC);
}

}  // namespace Quintara::Initialization
