/*
 * Runs the lives rule by listening for attempts to change a cell. A mistake the board refused
 * takes a life; while lives remain the cell is corrected at once, otherwise the timer is paused
 * and a routine on the screen's host waits for the defeat popup's answer, then continues, reloads
 * or leaves. The rewarded-ad controller is handed to that popup and is asked for an ad when one
 * life is left. The routine can outlive the controller, so after its wait it reaches it through a
 * shared pointer that Dispose clears.
 */
#include "puzzle/lives/NonogramHealthController.h"

#include <stdexcept>

#include "economy/ads/RewardedAdController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "nonogram/board/NonogramBoard.h"
#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "nonogram/signals/PlayerHealthChanged.h"
#include "puzzle/screen/INonogramScreen.h"
#include "puzzle/screen/PopupDefeatedSceneArguments.h"
#include "startup/constants/AdLocations.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

namespace {
// Called once per controller, at construction, so a remote change during a play takes effect with
// the next controller.
NonogramHealthConfig ReadConfig() {
    if (auto remote = GameServices::GetService<KVKit::IRemoteConfig>()) {
        if (auto config = remote->GetValue<NonogramHealthConfig>(NonogramHealthConfig::RemoteConfigKey)) return *config;
    }
    return {};
}
}  // namespace

// The maximum number of lives comes from config_, which has to stay declared before healthState_,
// because members are built in declaration order.
NonogramHealthController::NonogramHealthController(INonogramScreen& nonogramGraphics,
                                                   const Persistence::LevelSaveStateDao& saveState)
    : config_(ReadConfig()), nonogramGraphics_(nonogramGraphics), healthState_(config_.DefaultMaxHealth) {
    // With the rule inactive the counter shows full lives whatever the row holds, and without
    // listeners no entry is charged.
    if (!IsActive()) {
        healthState_.SetHealth(healthState_.MaxHealth());
        return;
    }
    // A row for a new attempt has never been saved and holds no lives yet.
    healthState_.SetHealth(saveState.GridState.empty() ? healthState_.MaxHealth() : saveState.Health);
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        dispatcher->AddListener<NonogramCellChangeAttemptSignal>(
            token_, [this](const NonogramCellChangeAttemptSignal* s) { OnCellChange(s); });
        dispatcher->AddListener<PlayerHealthChanged>(
            token_, [this](const PlayerHealthChanged* s) { OnPlayerHealthChanged(s); });
        listening_ = true;
    }
}

NonogramHealthController::~NonogramHealthController() { Dispose(); }

// Erase mode comes first and overrides both the remote switch and the package exclusions.
bool NonogramHealthController::IsActive() const {
    if (nonogramGraphics_.GameMode() == NonogramGameMode::Erase) return true;
    if (!config_.IsEnabled) return false;
    const auto it = config_.ExcludePackages.find(nonogramGraphics_.PackageId());
    return it == config_.ExcludePackages.end() || !it->second;
}

void NonogramHealthController::Dispose() {
    // The destructor calls this too, so an explicit Dispose beforehand must leave nothing to do
    // the second time.
    if (disposed_) return;
    disposed_ = true;
    *self_ = nullptr;
    adWatched_ = {};
    if (rewardedAdController_) rewardedAdController_->Dispose();
    // Set only where the constructor added the listeners; an inactive rule has none to remove.
    if (!listening_) return;
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        dispatcher->RemoveListener<NonogramCellChangeAttemptSignal>(token_);
        dispatcher->RemoveListener<PlayerHealthChanged>(token_);
    }
}

void NonogramHealthController::InitializeVideoAdController() {
    adWatched_ = {};
    if (rewardedAdController_) rewardedAdController_->Dispose();
    rewardedAdController_ = Economy::Ads::RewardedAdController::ForRegisteredAdapter(
        Constants::AdLocations::DefeatConditionContinueAdLocation);
    if (!rewardedAdController_) {
        Engine::Debug::LogWarning(
            "[NonogramHealthController] No rewarded-ad adapter is registered: the defeat popup has no ad");
        return;
    }
    adWatched_ =
        rewardedAdController_->OnAdSuccessfullyWatched.SubscribeScoped([this] { OnAdSuccessfullyWatched.Invoke(); });
    // A play resumed with one life has no change to 1 ahead of it that would make
    // OnPlayerHealthChanged ask, so the request is made here.
    if (healthState_.GetHealth() == 1) rewardedAdController_->RequestRewardedVideoAd();
}

void NonogramHealthController::OnPlayerHealthChanged(const PlayerHealthChanged* signal) {
    // A continue also sets the health to 1, so this asks again for the next defeat. No request is
    // made while an ad is already available.
    if (signal && signal->HealthPoints == 1 && rewardedAdController_ && !rewardedAdController_->IsAvailable())
        rewardedAdController_->RequestRewardedVideoAd();
}

void NonogramHealthController::OnCellChange(const NonogramCellChangeAttemptSignal* signal) {
    // Entries made while dead are ignored, so nothing more is charged while the defeat popup
    // waits. Entries made while a powerup runs cost nothing either.
    if (!signal || !IsActive() || healthState_.IsDead() || nonogramGraphics_.PowerupIsRunning()) return;
    if (signal->Result != CellChangeResult::BlockedByMistake) return;
    healthState_.TakeDamage(1);
    const int x = signal->Change.X;
    const int y = signal->Change.Y;
    if (!healthState_.IsDead()) {
        CorrectCell(x, y);
        return;
    }
    if (auto* board = nonogramGraphics_.GetBoard()) board->PauseTimer();
    // The wrong cell stays as it is for now. Its position travels with the routine, and only a
    // continue corrects it.
    if (auto* host = nonogramGraphics_.RoutineHost()) host->StartRoutine(Defeat(x, y));
}

Engine::Routine NonogramHealthController::Defeat(int x, int y) {
    // This copy keeps the shared pointer alive across the wait. After the wait the controller may
    // be gone, so no member may be used before the pointer is checked.
    auto self = self_;
    auto answer = std::make_shared<DefeatResolution>(DefeatResolution::Unresolved);
    co_await PromptDefeatPopup(rewardedAdController_, config_, answer);
    NonogramHealthController* controller = *self;
    if (!controller) co_return;  // the play was restarted or left meanwhile
    switch (*answer) {
        case DefeatResolution::Continue:
            controller->healthState_.SetHealth(1);
            controller->CorrectCell(x, y);
            break;
        case DefeatResolution::Restart:
            controller->nonogramGraphics_.ReloadCurrentLevel();
            break;
        case DefeatResolution::Leave:
            controller->nonogramGraphics_.GoToLevelSelectScene();
            break;
        default:
            // Unresolved lands here, when the popup could not be opened or went away without an
            // answer.
            throw std::runtime_error(InvalidResolutionError);
    }
}

void NonogramHealthController::CorrectCell(int x, int y) {
    NonogramBoard* board = nonogramGraphics_.GetBoard();
    // Without a board, or with a position outside it, nothing happens, and the timer is not
    // resumed either.
    if (!board || x < 0 || y < 0 || x >= board->Width() || y >= board->Height()) return;
    // Undoes the pause made when the last life was lost; the correction after an ordinary mistake
    // takes the same path.
    board->ResumeTimer();
    NonogramCell& cell = board->Cell(x, y);
    if (cell.IsExplicitlyWrong() && !cell.IsPowerupSolved()) {
        // A wrong player mark cannot turn into the opposite mark in one step, and with mistakes
        // refused it cannot be cleared either: set the correct mark so the cell stays solvable.
        cell.ForceNewStateAndDispatcher(
            cell.BlockedByForce(), cell.DontAllowMistakes(),
            cell.ShouldBePainted() ? NonogramCellState::Painted : NonogramCellState::Crossed);
    } else {
        // For example, painting a blank cell outside the picture is refused, the cell is still
        // blank here, and the reveal leaves it crossed.
        cell.RevealWithoutPowerup();
    }
    nonogramGraphics_.ResolveBoardChanges();
}

Engine::Routine NonogramHealthController::PromptDefeatPopup(
    std::shared_ptr<Economy::Ads::IRewardedAdController> adController, NonogramHealthConfig config,
    std::shared_ptr<DefeatResolution> answer) {
    *answer = DefeatResolution::Unresolved;
    // The callback holds the shared answer by value, so a press that comes after the waiting
    // routine has ended still writes to live memory.
    auto args = PopupDefeatedSceneArguments::Create(std::move(adController), std::move(config),
                                                    [answer](DefeatResolution resolution) { *answer = resolution; });
    const std::string bundle = PopupDefeatedSceneArguments::BundleName;
    const std::string scene = PopupDefeatedSceneArguments::SceneName;
    auto loader = GameServices::GetService<SceneManagement::ISceneLoader>();
    // Without a popup to answer, waiting would hold the level paused for ever: the wait fails.
    if (!loader || !Engine::SceneManager::HasScene(bundle, scene)) {
        Engine::Debug::LogError(std::string(MissingPopupError) + " (" + bundle + "/" + scene + ")");
        co_return;
    }
    loader->LoadScene(bundle, scene, Engine::LoadSceneMode::Additive, args);
    // A popup that never appears, or goes without an answer, cannot answer any more.
    float waited = 0.0f;
    // Separates a popup that opened and then went away from one that never opened; the two end the
    // wait by different rules.
    bool seen = false;
    while (*answer == DefeatResolution::Unresolved) {
        co_await Engine::WaitForSecondsRealtime(PollSeconds);
        waited += PollSeconds;
        const bool loaded = loader->IsSceneLoaded(scene);
        seen = seen || loaded;
        // An answer closes the popup, so an answer given during the last wait has to be noticed
        // before the missing scene is taken for an error.
        if (*answer != DefeatResolution::Unresolved) break;
        // The time limit applies only until the popup is first seen: at 0.1 seconds a poll that is
        // about thirty polls. Once it is open, the player may take any time to answer.
        if ((seen && !loaded) || (!seen && waited >= AppearSeconds)) {
            Engine::Debug::LogError(std::string(MissingPopupError) + " (" + bundle + "/" + scene +
                                    (seen ? " closed)" : " never opened)"));
            co_return;
        }
    }
}

}  // namespace Quintara::Nonogram
