/*
 * Fetches the confirm action from the scene loader when the popup wakes and runs it before the
 * close when the player confirms.
 */
#include "screens/popups/PopupActionConfirmationGraphics.h"

#include "screens/popups/GenericConfirmationSceneArguments.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Popups {

void PopupActionConfirmationGraphics::OnAwake() {
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) return;
    auto args = loader->GetSceneArguments<GenericConfirmationSceneArguments>(assetBundleName, sceneName);
    if (args && args->ConfirmAction) confirmAction.push_back(args->ConfirmAction);
}

void PopupActionConfirmationGraphics::ExecuteConfirmAction() {
    if (IsClosing()) return;  // one answer per popup
    // The list is emptied before anything runs, so an action that calls back into this method
    // finds nothing left to run twice.
    auto actions = std::move(confirmAction);
    confirmAction.clear();
    for (auto& action : actions)
        if (action) action();
    ClosePopup(true);
}

}  // namespace Quintara::Popups
