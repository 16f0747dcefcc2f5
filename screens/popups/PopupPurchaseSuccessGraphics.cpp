/*
 * Opens the purchase-success popup and fills it in when it wakes. The openers hand an arguments
 * object to the scene loader, and OnAwake fetches it back under the same bundle and scene names to
 * set the badge colour, the message and the close callback.
 */
#include "screens/popups/PopupPurchaseSuccessGraphics.h"

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Popups {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void PopupPurchaseSuccessGraphics::OpenPopup(PurchaseFeedbackMessageEnum feedbackType, std::function<void()> onClose) {
    // Wraps the plain values in an arguments object, so both overloads share one way of loading.
    OpenPopup(PopupPurchaseSuccessSceneArguments::Create(feedbackType, std::move(onClose)));
}

void PopupPurchaseSuccessGraphics::OpenPopup(std::shared_ptr<PopupPurchaseSuccessSceneArguments> args) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    // Without a loader the popup is not shown and the arguments are dropped, so their close
    // callback is not run from here.
    if (!loader) {
        Engine::Debug::LogError("PopupPurchaseSuccessGraphics: no scene loader to open the popup");
        return;
    }
    loader->LoadScene(AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess,
                      Engine::LoadSceneMode::Additive, std::move(args));
}

void PopupPurchaseSuccessGraphics::OnAwake() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        sceneArguments = loader->GetSceneArguments<PopupPurchaseSuccessSceneArguments>(
            AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess);
    if (!sceneArguments) {
        // Every opener stores them first; without them the popup shows the generic thanks.
        Engine::Debug::LogWarning("PopupPurchaseSuccessGraphics: opened without its arguments");
        // The default object stands in so that the code below can use sceneArguments without a
        // null check.
        sceneArguments = std::make_shared<PopupPurchaseSuccessSceneArguments>();
    }
    // The image and the text are each optional; a scene that lacks one still shows the other.
    if (HeaderImage) HeaderImage->color = sceneArguments->HeaderColor();
    if (messageText)
        messageText->text =
            OstrelLocalization::UI::Localization::GetAndFormat(sceneArguments->Message(), sceneArguments->Arguments);
    // Queued before the opening animation starts, so a close that cuts the animation short still
    // runs it. The base empties the list after one run.
    if (sceneArguments->OnClose) OnPopupClosed.push_back(sceneArguments->OnClose);
}

}  // namespace Quintara::Popups
