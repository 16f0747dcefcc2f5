#pragma once
#include "nonogram/board/CellChangeResult.h"
#include "nonogram/board/NonogramCellState.h"

namespace Quintara::Nonogram {

// One square of the board: its state and whether it belongs to the picture.
//
// Every rule-governed change goes through SetState, which decides by a fixed rule order,
// applies the change only when allowed and always announces the attempt with its result
// through the signal dispatcher of GameServices. Forced changes skip the rules.
class NonogramCell {
public:
    NonogramCell(int x, int y, NonogramCellState state, bool shouldBePainted, bool dontAllowMistakes);

    NonogramCellState State() const { return state_; }
    bool ShouldBePainted() const { return shouldBePainted_; }
    bool DontAllowMistakes() const { return dontAllowMistakes_; }
    bool BlockedByForce() const { return blockedByForce_; }
    int X() const { return x_; }
    int Y() const { return y_; }

    // The no-mistakes switch; the board sets it on every cell at once.
    void SetDontAllowMistakes(bool value) { dontAllowMistakes_ = value; }

    // Rule-governed changes.
    CellChangeResult SetState(NonogramCellState newState);
    CellChangeResult Paint() { return SetState(NonogramCellState::Painted); }
    CellChangeResult Cross() { return SetState(NonogramCellState::Crossed); }
    CellChangeResult Clear() { return SetState(NonogramCellState::Blank); }
    CellChangeResult TogglePaint();
    CellChangeResult ToggleCross();
    CellChangeResult RevealWithPowerup();
    CellChangeResult RevealWithoutPowerup();

    // Forced changes.
    void ForceNewState(bool blockedByForce, bool dontAllowMistakes, NonogramCellState state);
    void ForceNewStateAndDispatcher(bool blockedByForce, bool dontAllowMistakes, NonogramCellState state);
    void ForceClear();

    // Queries.
    static bool IsPainted(NonogramCellState state);
    static bool IsCrossed(NonogramCellState state);
    bool IsPainted() const { return IsPainted(state_); }
    bool IsCrossed() const { return IsCrossed(state_); }
    bool IsBlank() const { return state_ == NonogramCellState::Blank; }
    bool IsPowerupSolved() const;
    bool IsStateCorrect(NonogramCellState state) const;
    bool IsSolved() const { return IsPainted() == shouldBePainted_; }
    bool IsExplicitlySolved() const { return IsStateCorrect(state_); }
    bool IsExplicitlyWrong() const;
    // What SetState would answer for that state now, without changing or announcing anything.
    CellChangeResult Decide(NonogramCellState newState) const;

private:
    void Dispatch(CellChangeResult result) const;
    void SetSignalDispatcher() const { Dispatch(CellChangeResult::Success); }

    NonogramCellState state_;
    bool shouldBePainted_;
    bool dontAllowMistakes_;
    bool blockedByForce_ = false;
    int x_;
    int y_;
};

}  // namespace Quintara::Nonogram
