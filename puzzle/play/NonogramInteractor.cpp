#include "puzzle/play/NonogramInteractor.h"

#include <algorithm>

#include "nonogram/signals/UndoPerformedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

NonogramInteractor::NonogramInteractor(NonogramBoard& playedBoard)
    : board(playedBoard),
      signalDispatcher(ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>()) {}

bool NonogramInteractor::CanUndo() const {
    // Moves of earlier attempts stay on the stack until the next interaction drops them.
    return std::any_of(moveStack.begin(), moveStack.end(),
                       [this](const FinishedMove& entry) { return entry.Attempt == board.AttemptNumber(); });
}

bool NonogramInteractor::CanUndoChangeACell() const {
    // UndoLastMove throws away the moves whose undo changes nothing and stops at the first that
    // changes a cell: such a move must exist in this attempt.
    return std::any_of(moveStack.begin(), moveStack.end(), [this](const FinishedMove& entry) {
        return entry.Attempt == board.AttemptNumber() && entry.Move->CanUndoChangeACell();
    });
}

bool NonogramInteractor::IsInteracting() const { return currentMove && currentMove->IsValid(); }

void NonogramInteractor::AddMoveFinishListener(GameSignals::SignalListenerToken token, MoveFinishedEvent listener) {
    for (const auto& entry : OnMoveFinish) {
        if (entry.first == token) return;
    }
    OnMoveFinish.emplace_back(token, std::move(listener));
}

void NonogramInteractor::RemoveMoveFinishListener(GameSignals::SignalListenerToken token) {
    std::erase_if(OnMoveFinish, [token](const auto& entry) { return entry.first == token; });
}

bool NonogramInteractor::StartMove(std::unique_ptr<NonogramMove> move, int x, int y) {
    lastAttemptedX = x;
    lastAttemptedY = y;
    currentMove = std::move(move);
    currentMoveAttempt = board.AttemptNumber();
    const bool joined = ContinueMove(x, y);
    if (!joined) {
        currentMove.reset();
    }
    return joined;
}

bool NonogramInteractor::ContinueMove(int x, int y) {
    lastAttemptedX = x;
    lastAttemptedY = y;
    // Touches outside the grid, or without a move, join nothing.
    if (!currentMove || x < 0 || x >= board.Width() || y < 0 || y >= board.Height()) {
        return false;
    }
    return currentMove->TryToAddCell(board.Cells()(x, y));
}

bool NonogramInteractor::ContinueConnectedMove(int x, int y) {
    // The gap is measured from the last attempted cell and filled in increasing order.
    if (x == lastAttemptedX) {
        const int from = std::min(lastAttemptedY, y);
        const int to = std::max(lastAttemptedY, y);
        for (int i = from + 1; i < to; ++i) ContinueMove(x, i);
    } else if (y == lastAttemptedY) {
        const int from = std::min(lastAttemptedX, x);
        const int to = std::max(lastAttemptedX, x);
        for (int i = from + 1; i < to; ++i) ContinueMove(i, y);
    }
    return ContinueMove(x, y);
}

void NonogramInteractor::FinishMove() {
    auto move = std::move(currentMove);
    // A move dragged across a reset belongs to the attempt before it.
    if (move && move->IsValid() && currentMoveAttempt == board.AttemptNumber()) {
        DropMovesOfEarlierAttempts();
        moveStack.push_back({std::move(move), currentMoveAttempt});
        const bool canUndo = CanUndo();
        // A copy, so a listener may add or remove listeners.
        const auto listeners = OnMoveFinish;
        for (const auto& entry : listeners) entry.second(canUndo);
    }
}

void NonogramInteractor::UndoLastMove() {
    DropMovesOfEarlierAttempts();
    while (!moveStack.empty()) {
        auto entry = std::move(moveStack.back());
        moveStack.pop_back();
        if (entry.Move->Undo()) {
            if (signalDispatcher) signalDispatcher->Dispatch<UndoPerformedSignal>();
            return;
        }
        // A move whose undo changed nothing is thrown away and the one below is tried.
    }
}

void NonogramInteractor::DropMovesOfEarlierAttempts() {
    std::erase_if(moveStack, [this](const FinishedMove& entry) { return entry.Attempt != board.AttemptNumber(); });
}

}  // namespace Quintara::Nonogram
