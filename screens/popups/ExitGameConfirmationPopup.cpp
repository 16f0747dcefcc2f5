/*
 * Passes the exit straight to the engine; nothing is saved here first.
 */
#include "screens/popups/ExitGameConfirmationPopup.h"

#include "engine/core/Application.h"

namespace Quintara::Popups {

void ExitGameConfirmationPopup::OnExitClick() { Engine::Application::Quit(); }

}  // namespace Quintara::Popups
