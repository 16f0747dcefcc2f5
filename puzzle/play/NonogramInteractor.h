#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "nonogram/board/NonogramBoard.h"
#include "puzzle/play/INonogramInteractor.h"

namespace Quintara::GameSignals {
class ISignalDispatcher;
}

namespace Quintara::Nonogram {

// The board's interactor. Every cell change goes through NonogramCell::SetState, so moves
// and undos follow the change rules and send the cell-change signal.
//
// The undo history belongs to one attempt: moves made before a reset or restart of the
// board are dropped, never replayed onto the fresh board.
class NonogramInteractor : public INonogramInteractor {
public:
    // The board must outlive the interactor. The signal dispatcher is taken from GameServices.
    explicit NonogramInteractor(NonogramBoard& playedBoard);

    using INonogramInteractor::StartMove;

    bool CanUndo() const override;
    bool CanUndoChangeACell() const override;
    bool IsInteracting() const override;
    void AddMoveFinishListener(GameSignals::SignalListenerToken token, MoveFinishedEvent listener) override;
    void RemoveMoveFinishListener(GameSignals::SignalListenerToken token) override;
    void UndoLastMove() override;
    bool ContinueMove(int x, int y) override;
    bool ContinueConnectedMove(int x, int y) override;
    void FinishMove() override;

protected:
    bool StartMove(std::unique_ptr<NonogramMove> move, int x, int y) override;

private:
    struct FinishedMove {
        std::unique_ptr<NonogramMove> Move;
        std::uint64_t Attempt;
    };

    void DropMovesOfEarlierAttempts();

    std::vector<std::pair<GameSignals::SignalListenerToken, MoveFinishedEvent>> OnMoveFinish;
    NonogramBoard& board;
    int lastAttemptedX = 0;
    int lastAttemptedY = 0;
    std::shared_ptr<GameSignals::ISignalDispatcher> signalDispatcher;
    std::unique_ptr<NonogramMove> currentMove;
    std::uint64_t currentMoveAttempt = 0;
    std::vector<FinishedMove> moveStack;  // last on top
};

}  // namespace Quintara::Nonogram
