/*
 * Holds the rules for changing a single cell. The toggles and reveals only choose a target state
 * and pass it to SetState, which asks Decide, stores the state on success and then dispatches the
 * outcome. The Force methods write the state and both flags directly, bypassing Decide, and are
 * the way out of a powerup state.
 */
#include "nonogram/board/NonogramCell.h"

#include "nonogram/signals/NonogramCellChangeAttemptSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

using CS = NonogramCellState;

NonogramCell::NonogramCell(int x, int y, NonogramCellState state, bool shouldBePainted, bool dontAllowMistakes)
    : state_(state), shouldBePainted_(shouldBePainted), dontAllowMistakes_(dontAllowMistakes), x_(x), y_(y) {}

bool NonogramCell::IsPainted(NonogramCellState state) { return state == CS::Painted || state == CS::PaintedByPowerup; }

bool NonogramCell::IsCrossed(NonogramCellState state) { return state == CS::Crossed || state == CS::CrossedByPowerup; }

bool NonogramCell::IsPowerupSolved() const { return state_ == CS::PaintedByPowerup || state_ == CS::CrossedByPowerup; }

// Blank is correct for neither kind of cell, so a blank cell outside the picture is solved but not
// explicitly solved.
bool NonogramCell::IsStateCorrect(NonogramCellState state) const {
    return shouldBePainted_ ? IsPainted(state) : IsCrossed(state);
}

bool NonogramCell::IsExplicitlyWrong() const { return shouldBePainted_ ? IsCrossed() : IsPainted(); }

// The rule order; the first rule that applies gives the answer.
CellChangeResult NonogramCell::Decide(NonogramCellState newState) const {
    const CS old = state_;
    // Tested first, so asking a powerup cell for the state it already has gives Redundant, not
    // BlockedByPowerup.
    if (newState == old) return CellChangeResult::Redundant;
    if (old == CS::PaintedByPowerup || old == CS::CrossedByPowerup) return CellChangeResult::BlockedByPowerup;
    // A powerup may cross any cell it does not own; a painted cell never becomes crossed
    // (or back) in one player step.
    if (newState == CS::CrossedByPowerup) return CellChangeResult::Success;
    if (old == CS::Painted && newState == CS::Crossed) return CellChangeResult::BlockedByState;
    if (old == CS::Crossed && newState == CS::Painted) return CellChangeResult::BlockedByState;
    // Stands before the lock and the no-mistakes rules, so a powerup can paint through both. A
    // crossed cell gets here too, since the swap rule above names only the plain Painted state.
    if (newState == CS::PaintedByPowerup) return CellChangeResult::Success;
    if (blockedByForce_) return CellChangeResult::BlockedByMistake;
    if (!dontAllowMistakes_) return CellChangeResult::Success;
    // With mistakes forbidden, a correct answer is frozen: clearing a painted picture cell ends
    // here.
    if (IsStateCorrect(old)) return CellChangeResult::BlockedByState;
    if (IsStateCorrect(newState)) return CellChangeResult::Success;
    // Also reached when a wrong mark is cleared, because Blank never counts as correct.
    return CellChangeResult::BlockedByMistake;
}

CellChangeResult NonogramCell::SetState(NonogramCellState newState) {
    const CellChangeResult result = Decide(newState);
    if (result == CellChangeResult::Success) {
        // Stored before the dispatch, so listeners see the new state. A listener may change the
        // cell again, but the caller still gets the result of its own attempt.
        state_ = newState;
    }
    Dispatch(result);
    return result;
}

// On a crossed cell this asks for Painted and gets BlockedByState; the cross has to be cleared
// first.
CellChangeResult NonogramCell::TogglePaint() { return SetState(IsPainted() ? CS::Blank : CS::Painted); }

CellChangeResult NonogramCell::ToggleCross() { return SetState(IsCrossed() ? CS::Blank : CS::Crossed); }

CellChangeResult NonogramCell::RevealWithPowerup() {
    return SetState(shouldBePainted_ ? CS::PaintedByPowerup : CS::CrossedByPowerup);
}

// Obeys the player's rules, so a locked cell or one holding the opposite mark is not revealed.
CellChangeResult NonogramCell::RevealWithoutPowerup() { return SetState(shouldBePainted_ ? CS::Painted : CS::Crossed); }

void NonogramCell::ForceNewState(bool blockedByForce, bool dontAllowMistakes, NonogramCellState state) {
    blockedByForce_ = blockedByForce;
    dontAllowMistakes_ = dontAllowMistakes;
    state_ = state;
}

void NonogramCell::ForceNewStateAndDispatcher(bool blockedByForce, bool dontAllowMistakes, NonogramCellState state) {
    ForceNewState(blockedByForce, dontAllowMistakes, state);
    SetSignalDispatcher();
}

void NonogramCell::ForceClear() { ForceNewStateAndDispatcher(false, false, CS::Blank); }

void NonogramCell::Dispatch(CellChangeResult result) const {
    // A cell used without a running game (no dispatcher registered) just has no listeners.
    const auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>();
    if (dispatcher) {
        // A refused attempt carries the unchanged state. The cell pointer lets a listener tell
        // apart cells of different boards that share coordinates.
        dispatcher->Dispatch(NonogramCellChangeAttemptSignal(NonogramCellChange(x_, y_, state_), result, this));
    }
}

}  // namespace Quintara::Nonogram
