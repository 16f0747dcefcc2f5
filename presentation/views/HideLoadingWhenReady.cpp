/*
 * Looks up the loading indicator among the game services and hides it if one is found and still
 * active.
 */
#include "presentation/views/HideLoadingWhenReady.h"

#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::UI {

void HideLoadingWhenReady::Start() {
    if (auto indicator = ServiceLocator::GameServices::GetService<SceneManagement::ILoadingIndicator>())
        if (indicator->IsLoadingActive()) indicator->Hide();
}

}  // namespace Quintara::UI
