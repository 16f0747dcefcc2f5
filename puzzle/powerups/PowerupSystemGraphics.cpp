/*
 * Carries one powerup use from the price check to the finished signal as a single frame routine.
 * Init must come first: it stores the screen and board and fills the map in which Run finds the
 * strategy for a type. Run then records the use, takes the locks, charges the price, shows the
 * splash and leads the strategy through animation, input, decision, reveal and teardown. The
 * isRunning_ flag spans all those waits, and whatever was locked on the way in is released on the
 * way out.
 */
#include "puzzle/powerups/PowerupSystemGraphics.h"

#include "economy/SoftCurrencyLib.h"
#include "engine/core/Debug.h"
#include "persistence/dao/PowerupDao.h"
#include "nonogram/board/NonogramBoard.h"
#include "puzzle/powerups/ChooseLineGraphics.h"
#include "puzzle/powerups/ErrorScanGraphics.h"
#include "puzzle/powerups/PowerupAnalyticsLogger.h"
#include "puzzle/powerups/PowerupSceneEffects.h"
#include "puzzle/powerups/PowerupSelectorGraphics.h"
#include "puzzle/powerups/PowerupSoundNames.h"
#include "puzzle/powerups/PowerupTypeInfo.h"
#include "puzzle/powerups/RandomLineGraphics.h"
#include "puzzle/powerups/ScatterRevealGraphics.h"
#include "puzzle/screen/BoardGraphics.h"
#include "puzzle/screen/INonogramScreen.h"
#include "nonogram/signals/PowerupFinishedSignal.h"
#include "nonogram/signals/PowerupUsedSignal.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using ServiceLocator::GameServices;

// Keeps the addresses of both arguments, so the screen and the board graphics must outlive this
// object. The screen must already have its board, because the choose-line strategy takes it by
// reference.
void PowerupSystemGraphics::Init(INonogramScreen& screen, BoardGraphics& board) {
    nonogramGraphics = &screen;
    boardGraphics = &board;
    registeredPowerups[PowerupType::ScatterReveal] = std::make_shared<ScatterRevealGraphics>();
    registeredPowerups[PowerupType::RandomLine] = std::make_shared<RandomLineGraphics>(SceneEffects);
    registeredPowerups[PowerupType::ChooseLine] = std::make_shared<ChooseLineGraphics>(*screen.GetBoard());
    registeredPowerups[PowerupType::ErrorScan] = std::make_shared<ErrorScanGraphics>();
    // Runs once the map is full, so each strategy registered above gets the same screen and board.
    for (auto& [type, strategy] : registeredPowerups) strategy->Init(screen, board);
}

void PowerupSystemGraphics::SwitchRandomLinePowerup(std::shared_ptr<RandomLineGraphics> randomLineGraphics) {
    if (!randomLineGraphics || !nonogramGraphics) return;
    // The loop in Init has already run by now, so a replacement is prepared here before it takes
    // the map entry.
    randomLineGraphics->Init(*nonogramGraphics, *boardGraphics);
    randomLineGraphics->SetSceneEffects(SceneEffects);
    registeredPowerups[PowerupType::RandomLine] = std::move(randomLineGraphics);
}

void PowerupSystemGraphics::SetupAnalytics() {
    NonogramBoard* board = nonogramGraphics ? nonogramGraphics->GetBoard() : nullptr;
    // Opening again replaces an unsent record with a new one.
    if (board) AnalyticsLogger = std::make_shared<PowerupAnalyticsLogger>(*board, nonogramGraphics->PackageId());
}

void PowerupSystemGraphics::LogAnalytics() {
    if (AnalyticsLogger) AnalyticsLogger->LogAnalytics();
    AnalyticsLogger.reset();
}

// Gives null for an unregistered type. The map keeps ownership, so the pointer is good only while
// that entry stays in place.
PowerupGraphics* PowerupSystemGraphics::Strategy(PowerupType type) const {
    const auto it = registeredPowerups.find(type);
    return it == registeredPowerups.end() ? nullptr : it->second.get();
}

Engine::Routine PowerupSystemGraphics::Run(NonogramBoard& board, std::shared_ptr<PowerupConfig> powerupConfig,
                                           Engine::Ref<PowerupSelectorGraphics> selectorGraphics, bool freePowerup) {
    // A second start ends here, before it can charge, lock or record anything.
    if (isRunning_) {
        Engine::Debug::LogError(AlreadyRunningError);
        co_return;
    }
    if (!powerupConfig || !nonogramGraphics) co_return;
    const PowerupType type = powerupConfig->Type;
    // A price of 0 skips both the balance check and the spend, so a free use never touches the
    // currency.
    const int price = freePowerup ? 0 : powerupConfig->Price();
    // A player who cannot pay gets nothing started: no lock is taken, nothing is recorded.
    if (price > 0 && !Economy::SoftCurrencyLib::HasEnoughSoftCurrency(price)) {
        Engine::Debug::LogWarning("[PowerupSystemGraphics] Not enough soft currency for " +
                                  PowerupTypeInfo::Names().at(type) + " (" + std::to_string(price) + ")");
        co_return;
    }
    OnPowerUpActivated.Invoke(powerupConfig, freePowerup);
    if (AnalyticsLogger) AnalyticsLogger->MarkPowerupAsUsed(type);
    Persistence::PowerupDao::PersistPowerupUsed(type);
    // From here the strategy draws its own changes, one at a time, instead of the board following
    // the model by itself.
    nonogramGraphics->SetEnableAutoGraphicalUpdate(false);
    boardGraphics->LockGrid();
    // Both lockers are fetched once and kept across the waits, so the release goes to the object
    // that took the lock. Either may be absent.
    auto backKeyLocker = GameServices::GetService<SceneManagement::IBackKeyLocker>();
    auto touchLocker = GameServices::GetService<SceneManagement::ITouchLocker>();
    if (backKeyLocker) backKeyLocker->PushLock();
    if (touchLocker) touchLocker->LockTouch();
    if (selectorGraphics) selectorGraphics->SetButtonsInteractable(false);
    nonogramGraphics->SetPauseButtonInteractable(false);
    // Set before the first wait, so a start attempted on a later frame is already turned away.
    isRunning_ = true;
    PowerupGraphics* strategy = Strategy(type);

    if (price > 0) {
        // Checked again at the spend: a refusal ends the run with everything it locked released.
        if (!Economy::SoftCurrencyLib::TryConsumeSoftCurrencyAndAct(price, Economy::CreditsReasons::PowerupActivation,
                                                                    nullptr, nullptr)) {
            isRunning_ = false;
            nonogramGraphics->SetEnableAutoGraphicalUpdate(true);
            boardGraphics->UnlockGrid();
            if (backKeyLocker) backKeyLocker->PopLock();
            if (touchLocker) touchLocker->ReleaseTouch();
            if (selectorGraphics) selectorGraphics->SetButtonsInteractable(true);
            nonogramGraphics->SetPauseButtonInteractable(true);
            co_return;
        }
        if (SceneEffects) {
            // The callback and the waiter share ownership of the flag, so it stays valid whichever
            // of them goes last.
            auto done = std::make_shared<bool>(false);
            SceneEffects->PlayCurrencyConsumingAnimation(price, [done] { *done = true; });
            // A named awaiter: g++ 12 mishandles non-trivial temporaries in a co_await.
            Engine::WaitUntil coinsArrived([done] { return *done; });
            co_await coinsArrived;
        }
    }
    if (selectorGraphics) co_await selectorGraphics->Hide();
    // Touch returns before the strategy starts, since its input step may wait for a press. The
    // grid, the back key and the buttons stay locked until the end.
    if (touchLocker) touchLocker->ReleaseTouch();
    co_await PlaySplash(type);

    co_await strategy->PlayBoardAnimation();
    co_await strategy->WaitForPlayerInput();
    // The model changes here, after the input, because the random line depends on which line was
    // lit at the touch. The returned changes are what the next animation shows.
    NonogramChanges changes = strategy->DecideBoardChanges(board);
    auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>();
    if (dispatcher) dispatcher->Dispatch(PowerupUsedSignal(type));
    co_await strategy->PlayApplyEffectAnimation(board, changes);
    strategy->Teardown();

    // Cleared before the board is resolved and the finished signal goes out, so code reached from
    // either sees IsRunning as false.
    isRunning_ = false;
    nonogramGraphics->SetEnableAutoGraphicalUpdate(true);
    nonogramGraphics->ResolveBoardChanges();
    boardGraphics->UnlockGrid();
    if (backKeyLocker) backKeyLocker->PopLock();
    if (selectorGraphics) selectorGraphics->SetButtonsInteractable(true);
    nonogramGraphics->SetPauseButtonInteractable(true);
    if (dispatcher) dispatcher->Dispatch(PowerupFinishedSignal());
}

Engine::Routine PowerupSystemGraphics::PlaySplash(PowerupType type) {
    if (!SceneEffects) co_return;
    SceneEffects->SetSplashTrigger(PowerupTypeInfo::Names().at(type));
    // Gives the trigger one frame to act before the splash is asked whether it has ended.
    co_await Engine::NextFrame();
    PowerupSoundNames::Play(PowerupSoundNames::PowerupUsageSound, false);
    // A splash whose effects are gone has nothing left to wait for.
    Engine::WaitUntil splashEnded([effects = SceneEffects] { return !effects || effects->IsSplashDisabled(); });
    co_await splashEnded;
}

}  // namespace Quintara::Nonogram
