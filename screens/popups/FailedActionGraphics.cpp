/*
 * Opens the failed-action notice and fills it in. OpenPopup sends the failure type and the close
 * callback along with the scene load; in the new scene OnAwake fetches them from the loader, and
 * Start writes the texts they select.
 */
#include "screens/popups/FailedActionGraphics.h"

#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/FailedActionSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Popups {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void FailedActionGraphics::OpenPopup(FailedActionType failedActionType, std::function<void()> onClose) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("FailedActionGraphics: no scene loader to open the notice");
        return;
    }
    // Shared, so the arguments can outlive this call until the scene asks for them.
    auto args = std::make_shared<FailedActionSceneArguments>();
    args->failedActionType = failedActionType;
    args->OnClose = std::move(onClose);
    loader->LoadScene(AssetBundleNames::PopupActionFail, SceneNames::PopupActionFail, Engine::LoadSceneMode::Additive,
                      args);
}

void FailedActionGraphics::OnAwake() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (loader)
        sceneArguments = loader->GetSceneArguments<FailedActionSceneArguments>(AssetBundleNames::PopupActionFail,
                                                                               SceneNames::PopupActionFail);
    // An empty callback is left out, since calling an empty std::function throws.
    if (sceneArguments && sceneArguments->OnClose) OnPopupClosed.push_back(sceneArguments->OnClose);
}

void FailedActionGraphics::Start() {
    // Without arguments the labels keep the texts they already have.
    if (!sceneArguments) return;
    using OstrelLocalization::UI::Localization;
    // A missing text blanks the label.
    if (messageText) messageText->text = Localization::Get(sceneArguments->Message()).value_or("");
    if (titleText) titleText->text = Localization::Get(sceneArguments->Title()).value_or("");
    if (buttonText) buttonText->text = Localization::Get(sceneArguments->ButtonText()).value_or("");
}

}  // namespace Quintara::Popups
