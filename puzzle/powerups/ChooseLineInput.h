#pragma once
#include <optional>

#include "engine/core/Routine.h"
#include "puzzle/clues/Line.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::Nonogram {

class BoardGraphics;
class NonogramBoard;

// Turns the clue holders' press and release signals into the line the player confirmed.
class ChooseLineInput {
public:
    ChooseLineInput(BoardGraphics& boardGraphics, NonogramBoard& nonogramBoard)
        : boardGraphics(boardGraphics), nonogramBoard(nonogramBoard) {}
    ~ChooseLineInput() { StopListening(); }
    ChooseLineInput(const ChooseLineInput&) = delete;
    ChooseLineInput& operator=(const ChooseLineInput&) = delete;

    const std::optional<Line>& ChosenLine() const { return chosenLine_; }
    void StartListening();
    void StopListening();
    // Ends once a line is confirmed.
    Engine::Routine WaitForChoice();

private:
    void OnPressed(Line line);
    void OnReleasedOut(Line line);
    void OnReleasedIn(Line line);

    std::optional<Line> chosenLine_;
    BoardGraphics& boardGraphics;
    NonogramBoard& nonogramBoard;
    bool listening_ = false;
    GameSignals::SignalListenerToken token_ = GameSignals::SignalListenerToken::New();
};

}  // namespace Quintara::Nonogram
