#include "puzzle/hud/PauseGraphics.h"

#include "campaigns/PackageResourcesProvider.h"
#include "puzzle/hud/HudRules.h"
#include "puzzle/hud/PauseSceneArguments.h"
#include "nonogram/levels/BaseLevelConfig.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

void PauseGraphics::OnAwake() {
    RegisterButtonListeners();
    Engine::Ref<PauseGraphics> self(this);
    OnPopupClosed.push_back([self] {
        if (self) self->DeregisterButtonListeners();
    });
    InPause = true;
}

void PauseGraphics::RegisterButtonListeners() {
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    auto args = loader ? loader->GetSceneArguments<PauseSceneArguments>(Constants::AssetBundleNames::PopupPause,
                                                                        Constants::SceneNames::PopupPause)
                       : nullptr;
    if (!args) return;
    if (args->OnClose) OnPopupClosed.push_back(args->OnClose);
    package_ = args->Package;
    if (homeButton)
        homeClicked_ = homeButton->onClick.Subscribe([this, args] { CallSceneDestructiveCallback(args->ExitPack); });
    if (exitButton)
        exitClicked_ = exitButton->onClick.Subscribe([this, args] { CallSceneDestructiveCallback(args->ExitLevel); });
    if (tutorialButton)
        tutorialClicked_ = tutorialButton->onClick.Subscribe([args] {
            if (args->ShowTutorial) args->ShowTutorial();
        });
    if (resumeButton) resumeClicked_ = resumeButton->onClick.Subscribe([this] { ClosePopup(); });
    if (restartButton)
        restartClicked_ = restartButton->onClick.Subscribe([this, args] {
            // A second press while closing would restart the level twice.
            if (IsClosing() || leaving_) return;
            if (args->ReloadLevel) OnPopupClosed.push_back(args->ReloadLevel);
            ClosePopup();
        });
}

void PauseGraphics::DeregisterButtonListeners() {
    exitClicked_.Unsubscribe();
    resumeClicked_.Unsubscribe();
    restartClicked_.Unsubscribe();
    homeClicked_.Unsubscribe();
    tutorialClicked_.Unsubscribe();
}

void PauseGraphics::CallSceneDestructiveCallback(const std::function<void()>& callback) {
    if (leaving_ || IsClosing()) return;
    leaving_ = true;
    if (callback) callback();
}

void PauseGraphics::OnBackKeyPressed() {
    if (!leaving_) ClosePopup();
}

void PauseGraphics::Start() {
    if (!titleText || !package_ || !package_->CurrentLevelConfig) return;
    if (auto index = HudRules::CurrentLevelIndex(*package_)) titleText->text += " " + HudRules::LevelNumberText(*index);
}

void PauseGraphics::OnDestroy() {
    DeregisterButtonListeners();
    InPause = false;
    PopupBaseGraphics::OnDestroy();
}

}  // namespace Quintara::Nonogram
