/*
 * Writes the game user's id into the scene's label once, at Start, and leaves the label blank when
 * there is no auth module.
 */
#include "screens/popups/LoadingSceneTransitionGraphics.h"

#include "accounts/IAuthProvider.h"
#include "engine/ui/Text.h"
#include "framework/app/KVApp.h"

namespace Quintara::Popups {

void LoadingSceneTransitionGraphics::Start() {
    auto* label = userIDText.Get();
    if (!label) return;
    auto auth = KVKit::KVApp::ModuleAs<Accounts::IAuthProvider>(KVKit::KVApp::Auth);
    label->text = auth ? auth->GetGameUserId() : std::string();
}

}  // namespace Quintara::Popups
