/*
 * Runs one play of a nonogram level, from the scene's arguments to the end screen. Awake takes the
 * arguments, then Start launches StartUp, which loads the board through the persistence, sets up
 * the lives and views, and begins reporting. Cell change signals then arm a delayed save and drive
 * the board view, and each resolve checks for a win, which EndLevel turns into rewards, records
 * and reports. Routines run over several frames, so they test disposed_ and levelFinished_ after
 * waiting. Dispose closes the play once, writing or clearing the saved attempt before it lets go
 * of the objects.
 */
#include "puzzle/screen/NonogramGraphics.h"

#include "accounts/ICloudSaveClient.h"
#include "campaigns/IErasedLevelCampaignProgression.h"
#include "campaigns/ISurpriseCampaignProgression.h"
#include "campaigns/NonogramSceneArguments.h"
#include "economy/NonogramRewardLib.h"
#include "economy/SoftCurrencyLib.h"
#include "economy/SoftCurrencyRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/app/KVApp.h"
#include "framework/pool/IInstanceManager.h"
#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "nonogram/signals/NonogramFinishedSignal.h"
#include "nonogram/signals/NonogramLevelReloadedSignal.h"
#include "nonogram/signals/ToolChangedSignal.h"
#include "persistence/dao/PowerupDao.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "puzzle/analytics/NonogramAnalytics.h"
#include "puzzle/analytics/NonogramStatisticsLogger.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/NonogramHealthController.h"
#include "puzzle/play/NonogramInteractor.h"
#include "puzzle/powerups/PopupPowerupOffer.h"
#include "puzzle/powerups/PowerupSelectorGraphics.h"
#include "puzzle/powerups/PowerupSystemGraphics.h"
#include "puzzle/save/NonogramBoardPersistence.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/NonogramBottomHudGraphics.h"
#include "puzzle/screen/NonogramEndGameGraphics.h"
#include "puzzle/screen/NonogramTopHudGraphics.h"
#include "puzzle/screen/NonogramZoomScrollGraphics.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using Campaign::CampaignType;
using Campaign::NonogramSceneArguments;
using ServiceLocator::GameServices;

// The readiness test is kept as a function object, so WaitForKVKitToLoad asks again at each poll
// instead of relying on one early answer.
NonogramGraphics::NonogramGraphics() : IsFrameworkInitialized([] { return KVKit::KVApp::IsInitialized(); }) {}

// Does nothing more when OnDestroy, a win or leaving the level has already disposed of the play,
// since Dispose runs its body once.
NonogramGraphics::~NonogramGraphics() { Dispose(); }

// Without a scene loader or arguments the members keep their initial values; SetUp then finds no
// level, logs the error and leaves board_ null.
void NonogramGraphics::Awake() {
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>()) {
        if (auto args = loader->GetSceneArguments<NonogramSceneArguments>(NonogramSceneArguments::BundleName,
                                                                          NonogramSceneArguments::SceneName)) {
            packageResourcesProvider_ = args->PackageResourcesProvider;
            campaignProgression_ = args->CampaignProgression;
            nonogramGameMode_ = args->GameMode;
        }
    }
    statisticsLogger_ = std::make_shared<Analytics::NonogramStatisticsLogger>();
    enableAutoGraphicalUpdate_ = true;
    levelFinished_ = false;
}

void NonogramGraphics::Start() {
    // After the safe area's own listener: the board's area has its new size when the board fits it.
    screenResized_ = KVKit::KVApp::ScreenSizeChangedEvent.SubscribeScoped([this] {
        // The view is tested when the event arrives, not when it is subscribed, so a resize with
        // no board view is ignored.
        if (boardGraphics) boardGraphics->Relayout();
    });
    StartRoutine(StartUp());
}

// The resize listener captures this, so it is dropped before the rest is torn down.
void NonogramGraphics::OnDestroy() {
    screenResized_.Unsubscribe();
    Dispose();
}

Engine::Routine NonogramGraphics::StartUp() {
    // The same id goes into the started and the finished report, which ties the two together; a
    // restart takes a new one.
    guid_ = Analytics::NonogramAnalytics::NewGuid();
    backKeyHandle_ = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent([this] { OnBackKeyPressed(); }, this);
    // SetUp finishes only after the views are built and the framework is ready, so everything
    // below can rely on a complete screen. The screen may also have been disposed of during those
    // frames, hence the second half of the next test.
    if (!board_) co_await SetUp();
    if (!board_ || disposed_) co_return;  // no arguments: nothing to play
    analytics_ = std::make_shared<Analytics::NonogramAnalytics>(board_, persistence_.get(), packageResourcesProvider_,
                                                                campaignProgression_);
    analytics_->SetGameLevelUserProperty();
    analytics_->SendGameStartedAnalytics(guid_, false);
    // The tutorial starts before the loading indicator is hidden, so the indicator goes away with
    // the tutorial already running.
    RunTutorial();
    if (auto indicator = GameServices::GetService<SceneManagement::ILoadingIndicator>()) indicator->Hide();
    if (endGameGraphics) endGameGraphics->SetupNextLevelVideoAd();
    if (powerupSelector)
        rewardedVideoWatched_ =
            powerupSelector->OnRewardedVideoWatched.SubscribeScoped([this] { OnRewardedVideoWatched(); });
    // Uses are kept in order and repeats are kept too: the same powerup activated twice gives two
    // entries in the finished report.
    if (powerupSystem)
        powerUpActivated_ = powerupSystem->OnPowerUpActivated.SubscribeScoped(
            [this](std::shared_ptr<PowerupConfig> powerup, bool) { powerUpUsed_.push_back(std::move(powerup)); });
}

// Creates the persistence, the board and the interactor in that order, since each is made from the
// one before. On a missing level it returns with board_ still null, which StartUp takes as the
// sign to stop.
Engine::Routine NonogramGraphics::SetUp() {
    if (!packageResourcesProvider_ || !packageResourcesProvider_->CurrentLevelConfig) {
        Engine::Debug::LogError("[NonogramGraphics] The puzzle scene was opened without a level to play.");
        co_return;
    }
    const auto level = packageResourcesProvider_->CurrentLevelConfig;
    const CampaignType type = campaignProgression_ ? campaignProgression_->Type() : CampaignType::Classic;
    // The surprise and erased campaigns open the persistence as read-only, whatever the game mode
    // is.
    const bool readOnly = type == CampaignType::Surprise || type == CampaignType::Erased;
    persistence_ = std::make_shared<NonogramBoardPersistence>(level, readOnly);
    // An erase-mode play always starts from the painted board: a grid saved by the level's
    // classic play is not an erase-mode board.
    board_ = persistence_->LoadOrCreate(
        NonogramBoardPreTypedFactory(NonogramGameModeExtension::BoardType(nonogramGameMode_)),
        nonogramGameMode_ != NonogramGameMode::Erase);
    interactor_ = std::make_shared<NonogramInteractor>(*board_);
    // Comes before the views are built: a saved attempt with no lives left is restarted here, so
    // the board view is first built over the restarted board.
    InitHealthSystem();
    co_await Init(board_, interactor_);
}

Engine::Routine NonogramGraphics::Init(std::shared_ptr<NonogramBoard> board,
                                       std::shared_ptr<INonogramInteractor> interactor) {
    auto backKeyLocker = GameServices::GetService<SceneManagement::IBackKeyLocker>();
    if (backKeyLocker) backKeyLocker->PushLock();
    board_ = std::move(board);
    interactor_ = std::move(interactor);
    // The tool has not changed, but sending it again tells the listeners which one is selected at
    // the start.
    SetSelectedTool(selectedTool_);
    if (auto* strip = banner.Get())
        strip->SetBanner(campaignProgression_ ? campaignProgression_->Type() : CampaignType::Classic);
    // The board view is built over several frames and awaited first, because the powerup system
    // below is handed that view.
    if (boardGraphics) co_await boardGraphics->Init(*this, *interactor_);

    if (powerupSystem && boardGraphics) powerupSystem->Init(*this, *boardGraphics);
    if (bottomHud) bottomHud->Init(*this, *interactor_, zoomScrollGraphics.Get(), nonogramGameMode_);
    if (topHud) topHud->Init(*this, campaignProgression_, packageResourcesProvider_);
    co_await WaitForKVKitToLoad();
    // The wait can last many polls, and the screen may be left meanwhile; past this point board_
    // is used without a test.
    if (disposed_) co_return;

    SetGridSizeInfo();
    if (endGameGraphics) {
        endGameGraphics->SetIsFirstTimeCompleting(ShouldSetEndGameAsFirstTime());
        endGameGraphics->Initialize(campaignProgression_, packageResourcesProvider_, nonogramGameMode_, board_);
    }
    // Cell changes are listened to only from here on, when the board view can show them and the
    // end screen has been initialized for a win.
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        cellChangeAttempt_ = dispatcher->AddScopedListener<NonogramCellChangeAttemptSignal>(
            [this](const NonogramCellChangeAttemptSignal* s) { OnCellChangeAttempt(s); });
    }
    if (backKeyLocker) backKeyLocker->PopLock();
    board_->ResumeTimer();
    CheckPowerupOffer();
}

// Polls every half second: a framework that becomes ready 0.6 s after the first test is noticed at
// about 1.0 s. An empty predicate counts as not ready, so one has to be set for the wait to end.
Engine::Routine NonogramGraphics::WaitForKVKitToLoad() {
    while (!(IsFrameworkInitialized && IsFrameworkInitialized())) co_await Engine::WaitForSeconds(0.5f);
}

// Writes width before height: a board 15 wide and 10 high gives "15x10".
void NonogramGraphics::SetGridSizeInfo() {
    if (board_) gridSizeInfoText = std::to_string(board_->Width()) + "x" + std::to_string(board_->Height());
}

std::string NonogramGraphics::PackageId() const {
    return packageResourcesProvider_ ? packageResourcesProvider_->Id : std::string();
}

// Without a powerup system the answer is false, so the routines that wait for a run to end go
// straight on.
bool NonogramGraphics::PowerupIsRunning() const { return powerupSystem && powerupSystem->IsRunning(); }

void NonogramGraphics::SetSelectedTool(NonogramToolButtons newTool) {
    selectedTool_ = newTool;
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(ToolChangedSignal(newTool));
}

void NonogramGraphics::SetPauseButtonInteractable(bool interactable) {
    if (topHud) topHud->SetPauseButtonInteractable(interactable);
}

// While updates are off, OnCellChangeAttempt queues nothing on the view and checks for no win.
// Switching them on therefore resolves at once: changes queued by others are played, and a board
// completed meanwhile ends the level here.
void NonogramGraphics::ActivateAutoGraphicalUpdate() {
    enableAutoGraphicalUpdate_ = true;
    ResolveBoardChanges();
}

void NonogramGraphics::OnBackKeyPressed() {
    if (topHud) topHud->OpenPauseScene();
}

void NonogramGraphics::OnCellChangeAttempt(const NonogramCellChangeAttemptSignal* signal) {
    if (!signal) return;
    // Both change the level's row: a cell, or the mistakes and the life a blocked one costs.
    if (signal->Result == CellChangeResult::Success || signal->Result == CellChangeResult::BlockedByMistake) SaveSoon();
    if (!enableAutoGraphicalUpdate_) return;
    // A blocked attempt plays its animation at the cell and returns, with nothing queued and no
    // win to check.
    if (signal->Result == CellChangeResult::BlockedByMistake) {
        if (boardGraphics) boardGraphics->BlockedByAssistAnimation(signal->Change.X, signal->Change.Y);
        return;
    }
    if (signal->Result != CellChangeResult::Success) return;
    if (boardGraphics) boardGraphics->PushChange(signal->Change.X, signal->Change.Y, signal->Change.State);
    ResolveBoardChanges();
}

// Without a controller, or with one that is not active, the play cannot be lost. A win is not
// accepted while this is true, and Dispose clears the saved attempt instead of keeping it.
bool NonogramGraphics::IsLost() const {
    return healthController_ && healthController_->IsActive() && healthController_->HealthState().IsDead();
}

// Plays the queued changes before testing for the win, so the last cell is handed to the view
// before the grid is locked. A win goes through EndLevel to Dispose, so callers must not count on
// the board being there afterwards.
void NonogramGraphics::ResolveBoardChanges() {
    if (boardGraphics) boardGraphics->ResolveChanges();
    if (board_ && board_->HasWon() && !IsLost()) EndLevel(false);
}

// Goes to EndLevel directly, so unlike a win found by ResolveBoardChanges it is not held back by
// lost lives.
void NonogramGraphics::ForceComplete(bool skipped) {
    if (!board_) return;
    board_->ForceWin();
    EndLevel(skipped);
}

// Settles a won or skipped level. The order matters: old results are read, the completion and
// coins are stored, the reports and signals go out, the end screen plays, and Dispose comes last
// because it releases what the earlier steps use.
void NonogramGraphics::EndLevel(bool skipped) {
    if (levelFinished_ || disposed_ || !board_ || !persistence_) return;
    // Set before any other work, so a second win check during the steps below returns at once. It
    // also stops a pending delayed save and makes Dispose clear the attempt instead of saving it.
    levelFinished_ = true;
    board_->PauseTimer();
    if (boardGraphics) boardGraphics->LockGrid();
    if (zoomScrollGraphics) {
        zoomScrollGraphics->SetZoomScale(1.0f);
        zoomScrollGraphics->SetZoomArrowsAlpha(0.0f);
    }
    // Both values are read before MarkAsCompleted below, which would otherwise make this play look
    // like an earlier completion.
    const bool completedBefore = persistence_->IsLevelCompleted();
    const int bestTimeBefore = persistence_->GetFastestCompletionTime();
    enableAutoGraphicalUpdate_ = false;
    // The completion rewrites the progress row and clears the attempt's counters: what the
    // finished events and the statistics report is read before it.
    if (analytics_) analytics_->KeepRowsBeforeCompletion();
    const auto rows = Analytics::QuintaraAmplitudeAnalytics::LevelRows::Read(board_.get(), persistence_.get());
    if (statisticsLogger_ && rows.state) statisticsLogger_->IncreaseCrossUsageCounter(rows.state->CurrentCrossedTiles);

    int reward = 0;
    const auto& level = board_->LevelConfig();
    const CampaignType type = campaignProgression_ ? campaignProgression_->Type() : CampaignType::Classic;
    // An erase-mode play stores nothing, so its level never counts as completed: its win earns
    // event points (below) and never the first-completion reward, which would otherwise be paid
    // again on every win.
    const bool erasePlay = nonogramGameMode_ == NonogramGameMode::Erase || type == CampaignType::Erased;
    // Surprise levels, replays and erase plays are excluded, so their reward stays 0 and the
    // campaign gets no first completion from them.
    const bool firstCompletion = type != CampaignType::Surprise && !completedBefore && !erasePlay;
    if (firstCompletion && level) reward = Economy::NonogramRewardLib::GetLevelReward(level->CellCount());
    // The completion is the record of the first-completion reward: both are saved now, the coins
    // first (see CreditsWithRecord). A completion not stored pays again at the next win, as before.
    Economy::SoftCurrencyRecords::AwardWithRecord(reward, Economy::CreditsReasons::LevelFinished, [&] {
        // The flag is turned round: ForceComplete(true), a skip, marks the level with false, while
        // a win on the board marks it with true.
        persistence_->MarkAsCompleted(!skipped);
        return true;
    });
    if (auto cloud = GameServices::GetService<Accounts::ICloudSaveClient>()) cloud->Upload();

    // A surprise campaign is told of every finish, replays included. Other campaigns hear of a
    // level only on its first completion, so a replay takes neither branch.
    if (type == CampaignType::Surprise) {
        if (auto surprise = std::dynamic_pointer_cast<Campaign::ISurpriseCampaignProgression>(campaignProgression_))
            surprise->LevelFinished(packageResourcesProvider_, level);
    } else if (firstCompletion) {
        if (campaignProgression_ && level) campaignProgression_->MarkLevelAsCompleted(level->Id, PackageId());
    }

    // Sent before the focus count is reset and before Dispose clears the used powerups, as both
    // are part of the report.
    if (analytics_) {
        analytics_->SendGameFinishedAnalytics(nonogramGameMode_, guid_, reward, powerUpUsed_,
                                              applicationHooks ? applicationHooks->GotFocusAmount : 0,
                                              rewardedVideoWatchedCount_, true, skipped, false);
    }
    if (applicationHooks) applicationHooks->Reset();
    // Wider than firstCompletion: a surprise level not completed before sends true here, though
    // its reward is 0.
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(NonogramFinishedSignal(!completedBefore && !erasePlay));
    // The score is added on each erase win, replays included, using the same formula as the coin
    // reward. It depends on the game mode and on the campaign offering the erased-level interface.
    if (nonogramGameMode_ == NonogramGameMode::Erase && level) {
        if (auto erased = std::dynamic_pointer_cast<Campaign::IErasedLevelCampaignProgression>(campaignProgression_))
            erased->UpdateScore(Economy::NonogramRewardLib::GetLevelReward(level->CellCount()));
    }
    if (endGameGraphics) {
        // Takes the time read at the top, since the completion has been recorded by now and a
        // fresh read could return this play's own time.
        endGameGraphics->SetupLevelCompletion(bestTimeBefore);
        endGameGraphics->Play();
    }
    Dispose();
}

// Starts a new attempt on the same board and persistence objects: the old attempt is reported as
// abandoned, the saved level is restarted, and the lives and analytics are built anew. The views
// stay, apart from the tutorial, which is created again.
void NonogramGraphics::ReloadCurrentLevel() {
    if (disposed_ || !persistence_ || !board_) return;
    // The focus count and the used powerups start afresh before the abandoned attempt is
    // reported, so its report carries none of them.
    if (applicationHooks) applicationHooks->Reset();
    powerUpUsed_.clear();
    if (analytics_) {
        analytics_->SendGameFinishedAnalytics(nonogramGameMode_, guid_, 0, powerUpUsed_,
                                              applicationHooks ? applicationHooks->GotFocusAmount : 0,
                                              rewardedVideoWatchedCount_, false, false, true);
    }
    // A restart after a defeat begins with full lives, so the lives set-up below does not find
    // the player dead and restart (and count) the attempt a second time.
    if (IsLost()) healthController_->HealthState().ResetHealth();
    // The controller was built on the old attempt's state, so it goes before the restart;
    // InitHealthSystem makes the next one from the state found afterwards.
    DisposeHealthController();
    RunTutorial();
    SetSelectedTool(NonogramToolButtons::Pencil);
    persistence_->RestartLevel();
    // Closed only after the abandoned attempt has been reported through it; the new object then
    // serves the new attempt and its new id.
    if (analytics_) analytics_->Dispose();
    Retire(analytics_);
    analytics_ = std::make_shared<Analytics::NonogramAnalytics>(board_, persistence_.get(), packageResourcesProvider_,
                                                                campaignProgression_);
    InitHealthSystem();
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch<NonogramLevelReloadedSignal>();
    guid_ = Analytics::NonogramAnalytics::NewGuid();
    analytics_->SendGameStartedAnalytics(guid_, true);
    // The signal sent earlier by SetSelectedTool informs the listeners; this call brings the tool
    // bar itself to the pencil.
    if (bottomHud) bottomHud->SelectPencil();
}

// Reports a play left midway, with no reward and all three closing flags false, where a restart
// sets the last one. It has to run before Dispose, which drops the analytics and empties the
// powerup list.
void NonogramGraphics::ReportUnfinishedPlay() {
    if (!analytics_) return;
    analytics_->SendGameFinishedAnalytics(nonogramGameMode_, guid_, 0, powerUpUsed_,
                                          applicationHooks ? applicationHooks->GotFocusAmount : 0,
                                          rewardedVideoWatchedCount_, false, false, false);
}

// Navigation is requested before Dispose, which then saves the attempt if it is neither blank nor
// lost, so it can be resumed.
void NonogramGraphics::GoToLevelSelectScene() {
    ReportUnfinishedPlay();
    if (campaignProgression_) campaignProgression_->GoToLevelSelectScene(packageResourcesProvider_);
    Dispose();
}

void NonogramGraphics::GoToCampaignScene() {
    ReportUnfinishedPlay();
    if (campaignProgression_) campaignProgression_->GoToCampaignScene(nullptr);
    Dispose();
}

// Neither reports nor disposes: the play goes on after the tutorial is opened.
void NonogramGraphics::GoToCampaignPagedTutorial() {
    if (campaignProgression_) campaignProgression_->OpenCampaignPagedTutorial();
}

// Returns at once when there is no controller, so ReloadCurrentLevel can call it and
// InitHealthSystem can call it again.
void NonogramGraphics::DisposeHealthController() {
    if (!healthController_) return;
    healthAdWatched_.Unsubscribe();
    healthController_->Dispose();
    Retire(healthController_);
}

// Replaces any earlier controller. With no stored state none is made, and IsLost then answers
// false.
void NonogramGraphics::InitHealthSystem() {
    DisposeHealthController();
    auto* state = persistence_ ? persistence_->GetState() : nullptr;
    if (!state) return;
    healthController_ = std::make_shared<NonogramHealthController>(*this, *state);
    if (healthController_->IsActive()) {
        // A saved attempt that had already run out of lives cannot be continued, so it restarts
        // with full lives.
        if (healthController_->HealthState().IsDead()) {
            persistence_->RestartLevel();
            healthController_->HealthState().ResetHealth();
        }
        if (nonogramGameMode_ != NonogramGameMode::Erase) board_->DontAllowMistakes();
    }
    // Ads watched for lives go to the same handler as those watched in the powerup selector, so
    // one count covers both.
    healthAdWatched_ = healthController_->OnAdSuccessfullyWatched.SubscribeScoped([this] { OnRewardedVideoWatched(); });
}

// The previous instance is destroyed first, so a restart never leaves two tutorials running. A
// level that names no tutorial stops after that clean-up.
void NonogramGraphics::RunTutorial() {
    if (tutorialGraphics_) Engine::Destroy(tutorialGraphics_->gameObject());
    tutorialGraphics_.Reset();
    if (!board_ || !board_->LevelConfig() || board_->LevelConfig()->Tutorial.empty()) return;
    Engine::GameObject* object =
        KVKit::KVApp::InstanceManager().Instantiate(board_->LevelConfig()->Tutorial, gameObject(), false);
    auto* tutorial = object ? object->GetComponent<ITutorialGraphics>() : nullptr;
    if (!tutorial) return;
    tutorialGraphics_ = Engine::Ref<ITutorialGraphics>(tutorial);
    tutorial->Run();
}

// Asked during Init, before this play can be completed, so it reflects earlier plays only.
bool NonogramGraphics::ShouldSetEndGameAsFirstTime() const {
    if (std::dynamic_pointer_cast<Campaign::ISurpriseCampaignProgression>(campaignProgression_)) return false;
    if (nonogramGameMode_ == NonogramGameMode::Erase) return false;
    return persistence_ && !persistence_->IsLevelCompleted();
}

// Only a hard level with a blank board gets the offer; an attempt resumed with cells already
// filled does not.
void NonogramGraphics::CheckPowerupOffer() {
    if (!board_ || !board_->LevelConfig()) return;
    if (board_->LevelConfig()->Difficulty != Difficulty::Hard || !board_->IsBlank()) return;
    // The popup may answer after the screen has gone, so the callback holds an engine reference
    // and tests it instead of capturing this.
    Engine::Ref<NonogramGraphics> self(this);
    PopupPowerupOffer::OpenPopup(PowerupOfferSceneArg::Create([self](std::shared_ptr<PowerupConfig> config) {
        if (self) self->RunPowerup(std::move(config));
    }));
}

void NonogramGraphics::RunPowerup(std::shared_ptr<PowerupConfig> config) {
    if (!config || !board_ || !powerupSystem || disposed_) return;
    // The offer is free for a powerup used before, the reverse of the carousel's first-use rule.
    const bool free = Persistence::PowerupDao::WasPowerupUsed(config->Type);
    // Nothing is charged here; the free flag is passed on to the run. For a powerup not used
    // before, priced at 50, a player with 30 coins gets the shop popup instead.
    if (free || Economy::SoftCurrencyLib::HasEnoughSoftCurrency(config->Price())) {
        StartRoutine(powerupSystem->Run(*board_, config, powerupSelector, free));
    } else {
        Economy::ShopPopupOpener::OpenPopup(Economy::ShopPopupOpener::NotEnoughSC);
    }
}

void NonogramGraphics::SaveIfPossible() {
    if (persistence_) persistence_->Save();
}

// The first change arms one save; the changes until it is written add nothing, so a paint costs
// no write of its own.
void NonogramGraphics::SaveSoon() {
    // A finished delay no longer counts as running, so the next change after a save arms a new
    // one.
    if (changeSave_.IsRunning() || disposed_ || !persistence_) return;
    changeSave_ = StartRoutine(SaveAfterChangeDelay());
}

Engine::Routine NonogramGraphics::SaveAfterChangeDelay() {
    // Measured in real time, so a stopped or slowed game clock does not hold back the save.
    Engine::WaitForSecondsRealtime delay(ChangeSaveDelaySeconds);
    co_await delay;
    // A powerup run changes the board over several frames: the board is saved once it has ended.
    Engine::WaitWhile running([this] { return PowerupIsRunning(); });
    co_await running;
    // A finished or left level has already written (or deleted) its row for good.
    if (disposed_ || levelFinished_ || !persistence_ || !board_) co_return;
    // A new attempt nothing was done on (a reset of the blank board, as the tutorial's start makes)
    // has no row, and leaving it would keep none: there is nothing to write.
    const auto* state = persistence_->GetState();
    // All the conditions must hold to skip the save: a blank board with one mistake is still
    // written, which keeps the life that mistake cost.
    if (state && state->GridState.empty() && state->Mistakes == 0 && board_->IsBlank()) co_return;
    SaveIfPossible();
}

// Saves at once instead of waiting for the armed delay, because the system may end an app in the
// background. Once the end screen has started, the attempt is over and nothing is saved.
void NonogramGraphics::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (endGameGraphics && endGameGraphics->HasStarted()) return;
    SaveIfPossible();
    if (board_) board_->PauseTimer();
}

void NonogramGraphics::OnApplicationFocus(bool focused) {
    if (focused) return;
    // A powerup run changes the board over several frames: the board is saved once it has ended.
    if (PowerupIsRunning()) {
        // Focus can be lost more than once during a single powerup run; the flag lets only one
        // routine wait for its end.
        if (!focusLossPending_) {
            focusLossPending_ = true;
            StartRoutine(HandleFocusLossAfterPowerup());
        }
        return;
    }
    // An open pause scene, a started end screen or a finished level needs no further pause scene.
    if (PauseGraphics::InPause || (endGameGraphics && endGameGraphics->HasStarted()) || levelFinished_) return;
    SaveIfPossible();
    if (topHud) topHud->OpenPauseScene();
}

Engine::Routine NonogramGraphics::HandleFocusLossAfterPowerup() {
    Engine::WaitWhile running([this] { return PowerupIsRunning(); });
    co_await running;
    focusLossPending_ = false;
    // Goes back through OnApplicationFocus so that its tests are made again: the powerup run may
    // have won the level, and then no pause scene opens.
    if (!disposed_) OnApplicationFocus(false);
}

// Reached from the destructor, OnDestroy, a win and both ways of leaving, so the flag is set first
// and later calls return.
void NonogramGraphics::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (persistence_ && board_) {
        // Has to come before the controller, persistence and board are released, since it asks all
        // three. A finished, blank or lost attempt leaves nothing to resume; one with some cells
        // filled is saved.
        if (levelFinished_ || board_->IsBlank() || IsLost())
            persistence_->ClearState();
        else
            persistence_->Save();
    }
    powerUpActivated_.Unsubscribe();
    rewardedVideoWatched_.Unsubscribe();
    rewardedVideoWatchedCount_ = 0;
    powerUpUsed_.clear();
    if (persistence_) persistence_->Dispose();
    Retire(persistence_);
    DisposeHealthController();
    if (board_) board_->Dispose();
    Retire(board_);
    if (statisticsLogger_) statisticsLogger_->Dispose();
    Retire(statisticsLogger_);
    if (analytics_) analytics_->Dispose();
    Retire(analytics_);
    // Zero means no handler is registered, as when the screen goes before StartUp has run.
    if (backKeyHandle_) KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(backKeyHandle_);
    backKeyHandle_ = 0;
    cellChangeAttempt_.Unsubscribe();
}

}  // namespace Quintara::Nonogram
