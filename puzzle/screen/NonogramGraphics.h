#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "framework/ui/KVBackKeyManager.h"
#include "nonogram/board/NonogramToolButtons.h"
#include "nonogram/levels/NonogramGameMode.h"
#include "puzzle/screen/ApplicationHooks.h"
#include "puzzle/screen/INonogramScreen.h"
#include "puzzle/screen/ITutorialGraphics.h"

namespace Quintara::Analytics {
class NonogramAnalytics;
class NonogramStatisticsLogger;
}  // namespace Quintara::Analytics
namespace Quintara::Ads {
class NonogramBannerLayout;
}  // namespace Quintara::Ads
namespace Quintara::Campaign {
class ICampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

class BoardGraphics;
class INonogramInteractor;
class NonogramBoard;
class NonogramBoardPersistence;
class NonogramBottomHudGraphics;
class NonogramCellChangeAttemptSignal;
class NonogramEndGameGraphics;
class NonogramHealthController;
class NonogramPopupTriggers;
class NonogramTopHudGraphics;
class NonogramZoomScrollGraphics;
class PowerupConfig;
class PowerupSelectorGraphics;
class PowerupSystemGraphics;

// The puzzle scene's controller of one play of one level: reads the scene arguments, loads or
// starts the board, sets up lives, builds the view, draws accepted cell changes, saves the
// board at pause, focus loss, restart and leave, and about a second after a change (so that a
// kill loses at most that second), and ends the level in its fixed order.
class NonogramGraphics : public Engine::Behaviour, public INonogramScreen {
public:
    // How long after the first unsaved change of the level's row (a cell, or a mistake and its
    // life) the board is saved, in unscaled seconds; later changes within it wait for that save.
    static constexpr float ChangeSaveDelaySeconds = 1.0f;

    NonogramGraphics();
    ~NonogramGraphics() override;

    // Scene-supplied references: weak handles to the scene's views (engine objects implementing the
    // ports), set by the scene builder; each reads null once its object is destroyed.
    Engine::Ref<BoardGraphics> boardGraphics;
    Engine::Ref<PowerupSystemGraphics> powerupSystem;
    Engine::Ref<NonogramEndGameGraphics> endGameGraphics;
    Engine::Ref<NonogramZoomScrollGraphics> zoomScrollGraphics;
    Engine::Ref<NonogramTopHudGraphics> topHud;
    Engine::Ref<NonogramBottomHudGraphics> bottomHud;
    Engine::Ref<PowerupSelectorGraphics> powerupSelector;
    Engine::Ref<ApplicationHooks> applicationHooks;
    // The banner strip, set for the level's campaign while the level is set up.
    Engine::Ref<Ads::NonogramBannerLayout> banner;
    // Counts starred finishes for the rating trigger; placed by the scene, not read by code.
    Engine::Ref<NonogramPopupTriggers> nonogramPopupTriggers;
    // The board-size label's text.
    std::string gridSizeInfoText;
    // Whether the framework has finished starting; polled every 0.5 s before play begins.
    std::function<bool()> IsFrameworkInitialized;

    // Play state.
    NonogramGameMode nonogramGameMode() const { return nonogramGameMode_; }
    const std::shared_ptr<NonogramBoard>& Board() const { return board_; }
    // The moves of the play; null before Init.
    const std::shared_ptr<INonogramInteractor>& Interactor() const { return interactor_; }
    NonogramHealthController* HealthController() const { return healthController_.get(); }
    NonogramToolButtons SelectedTool() const { return selectedTool_; }
    const std::shared_ptr<Campaign::PackageResourcesProvider>& Package() const { return packageResourcesProvider_; }
    NonogramBoardPersistence* Persistence() const { return persistence_.get(); }
    const std::string& Guid() const { return guid_; }
    bool LevelFinished() const { return levelFinished_; }
    bool IsDisposed() const { return disposed_; }
    bool EnableAutoGraphicalUpdate() const { return enableAutoGraphicalUpdate_; }
    int RewardedVideoWatchedCount() const { return rewardedVideoWatchedCount_; }
    const std::vector<std::shared_ptr<PowerupConfig>>& PowerUpUsed() const { return powerUpUsed_; }

    // Operations used by the tools, the popups, the lives rule and the powerup runner.
    void SetSelectedTool(NonogramToolButtons newTool);
    void ResolveBoardChanges() override;
    void EndLevel(bool skipped);
    void ForceComplete(bool skipped);
    void ReloadCurrentLevel() override;
    void GoToLevelSelectScene() override;
    void GoToCampaignScene();
    void GoToCampaignPagedTutorial();
    void SetPauseButtonInteractable(bool interactable) override;
    void ActivateAutoGraphicalUpdate();
    void DeactivateAutoGraphicalUpdate() { enableAutoGraphicalUpdate_ = false; }
    // Builds the view around an existing board; a frame routine.
    Engine::Routine Init(std::shared_ptr<NonogramBoard> board, std::shared_ptr<INonogramInteractor> interactor);
    void Dispose();
    void OnBackKeyPressed();
    // The confirmation of the starting-powerup offer.
    void RunPowerup(std::shared_ptr<PowerupConfig> config);

    // INonogramScreen
    NonogramBoard* GetBoard() const override { return board_.get(); }
    NonogramGameMode GameMode() const override { return nonogramGameMode_; }
    std::string PackageId() const override;
    bool PowerupIsRunning() const override;
    void SetEnableAutoGraphicalUpdate(bool enable) override { enableAutoGraphicalUpdate_ = enable; }
    Engine::Behaviour* RoutineHost() override { return this; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    Engine::Routine StartUp();
    Engine::Routine SetUp();
    Engine::Routine WaitForKVKitToLoad();
    void OnCellChangeAttempt(const NonogramCellChangeAttemptSignal* signal);
    void InitHealthSystem();
    void DisposeHealthController();
    void RunTutorial();
    bool ShouldSetEndGameAsFirstTime() const;
    void CheckPowerupOffer();
    void SetGridSizeInfo();
    void OnRewardedVideoWatched() { ++rewardedVideoWatchedCount_; }
    void ReportUnfinishedPlay();
    bool IsLost() const;
    void SaveIfPossible();
    void SaveSoon();
    Engine::Routine SaveAfterChangeDelay();
    Engine::Routine HandleFocusLossAfterPowerup();
    // Objects a dispose lets go of can still be on the call stack (a cell-change delivery, the
    // lives rule); they are kept alive until this screen is destroyed.
    template <class T>
    void Retire(std::shared_ptr<T>& object) {
        if (object) retired_.push_back(std::exchange(object, nullptr));
    }

    NonogramGameMode nonogramGameMode_ = NonogramGameMode::Default;
    std::shared_ptr<NonogramBoard> board_;
    std::shared_ptr<NonogramHealthController> healthController_;
    bool enableAutoGraphicalUpdate_ = true;
    bool levelFinished_ = false;
    std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider_;
    std::shared_ptr<Campaign::ICampaignProgression> campaignProgression_;
    std::shared_ptr<NonogramBoardPersistence> persistence_;
    std::shared_ptr<Analytics::NonogramStatisticsLogger> statisticsLogger_;
    std::shared_ptr<INonogramInteractor> interactor_;
    std::shared_ptr<Analytics::NonogramAnalytics> analytics_;
    Engine::Ref<ITutorialGraphics> tutorialGraphics_;
    NonogramToolButtons selectedTool_ = NonogramToolButtons::Pencil;
    bool disposed_ = false;
    bool focusLossPending_ = false;
    // The save a change armed, while it waits.
    Engine::RoutineHandle changeSave_;
    std::string guid_;
    int rewardedVideoWatchedCount_ = 0;
    std::vector<std::shared_ptr<PowerupConfig>> powerUpUsed_;

    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    // Listeners that end at the dispose, or with this screen if it never comes.
    Engine::Subscription powerUpActivated_;
    Engine::Subscription rewardedVideoWatched_;
    Engine::Subscription healthAdWatched_;
    Engine::Subscription cellChangeAttempt_;
    // A new window size or safe area lays the board out again.
    Engine::Subscription screenResized_;
    std::vector<std::shared_ptr<void>> retired_;
};

}  // namespace Quintara::Nonogram
