/*
 * Opens the skip offer and runs it. Open passes the controller to the new scene through the
 * loader's arguments, and OnAwake fetches them by the same bundle and scene names. From then on
 * the popup shares ownership of the controller: it pauses the level on waking, passes a buy tap
 * on, and resumes the level when destroyed.
 */
#include "puzzle/skiplevel/UISkipLevelPopup.h"

#include <utility>

#include "engine/core/Debug.h"
#include "puzzle/skiplevel/SkipLevelController.h"
#include "puzzle/skiplevel/SkipLevelSceneArgs.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

void UISkipLevelPopup::Open(std::shared_ptr<SkipLevelController> controller, std::function<void()> onClose) {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    if (!loader) {
        Engine::Debug::LogError("[UISkipLevelPopup] No scene loader to open the skip-level offer");
        return;
    }
    auto args = std::make_shared<SkipLevelSceneArgs>();
    args->SkipLevelController = std::move(controller);
    args->OnClose = std::move(onClose);
    // Additive loading keeps the level's scene loaded beneath the popup.
    loader->LoadScene(AssetBundleNames::PopupSkipLevel, SceneNames::PopupSkipLevel, Engine::LoadSceneMode::Additive,
                      args);
}

void UISkipLevelPopup::OnAwake() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
        skipLevelSceneArgs =
            loader->GetSceneArguments<SkipLevelSceneArgs>(AssetBundleNames::PopupSkipLevel, SceneNames::PopupSkipLevel);
    Engine::Ref<UISkipLevelPopup> self(this);
    // The close button is wired before the controller is checked, so a popup opened without
    // arguments can still be closed.
    if (auto* close = CloseButton.Get())
        closeClick_ = close->onClick.Subscribe([self] {
            if (auto* popup = self.Get()) popup->ClosePopup();
        });
    if (auto* buy = buySkipLevelButton.Get())
        buyClick_ = buy->onClick.Subscribe([self] {
            if (auto* popup = self.Get()) popup->OnClickBuySkipLevel();
        });
    if (skipLevelSceneArgs) skipLevelController = skipLevelSceneArgs->SkipLevelController;
    if (!skipLevelController) return;
    if (auto* price = buySkipLevelPrice.Get()) price->text = skipLevelController->Price();
    skipLevelController->PauseNonogram();
}

void UISkipLevelPopup::OnClickBuySkipLevel() {
    if (!skipLevelController) return;
    Engine::Ref<UISkipLevelPopup> self(this);
    // The store may answer after the popup is gone; the Ref is then null and the answer is dropped
    // here. Without a product the callback does not run, and the popup stays open.
    skipLevelController->Buy([self](bool succeeded) {
        if (auto* popup = self.Get()) popup->OnSkipLevelBought(succeeded);
    });
}

void UISkipLevelPopup::OnSkipLevelBought(bool succeeded) {
    if (succeeded) ClosePopup();
}

void UISkipLevelPopup::OnDestroy() {
    // Resuming here instead of in the close handler covers every way the popup can be destroyed.
    // It needs the controller, so it precedes the reset, and the null check matches the one before
    // the pause in OnAwake.
    if (skipLevelController) skipLevelController->ResumeNonogram();
    closeClick_ = {};
    buyClick_ = {};
    skipLevelController.reset();
    skipLevelSceneArgs.reset();
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Nonogram
