#pragma once
#include <functional>
#include <memory>

#include "puzzle/play/NonogramMove.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::Nonogram {

// Takes a bool: whether an undo is possible.
using MoveFinishedEvent = std::function<void(bool)>;

// Turns the player's touches on the grid into moves, and undoes them.
class INonogramInteractor {
public:
    virtual ~INonogramInteractor() = default;

    virtual bool CanUndo() const = 0;
    // Whether UndoLastMove would change a cell now, under the board's current rules (a move kept
    // for undo may be refused: a correct paint with lives on, a cell a powerup took over).
    virtual bool CanUndoChangeACell() const { return CanUndo(); }
    virtual bool IsInteracting() const = 0;
    // OnMoveFinish: the same token registered twice counts once.
    virtual void AddMoveFinishListener(GameSignals::SignalListenerToken token, MoveFinishedEvent listener) = 0;
    virtual void RemoveMoveFinishListener(GameSignals::SignalListenerToken token) = 0;
    virtual void UndoLastMove() = 0;

    // Starts a move of the given kind (NonogramTogglePaintMove, NonogramToggleCrossMove) at a cell.
    template <class TMove>
    bool StartMove(int x, int y) {
        static_assert(std::is_base_of_v<NonogramMove, TMove>, "TMove must be a NonogramMove");
        return StartMove(std::make_unique<TMove>(), x, y);
    }
    virtual bool ContinueMove(int x, int y) = 0;
    virtual bool ContinueConnectedMove(int x, int y) = 0;
    virtual void FinishMove() = 0;

protected:
    virtual bool StartMove(std::unique_ptr<NonogramMove> move, int x, int y) = 0;
};

}  // namespace Quintara::Nonogram
