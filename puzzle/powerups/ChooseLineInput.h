#pragma once
#include <optional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "nonogram/clues/Line.h"

namespace Quintara::Nonogram {

class BoardGraphics;
class NonogramBoard;

// Turns the clue holders' press and release signals into the line the player confirmed.
class ChooseLineInput {
public:
    ChooseLineInput(BoardGraphics& graphics, NonogramBoard& playedBoard)
        : boardGraphics(graphics), nonogramBoard(playedBoard) {}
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
    // The three signal listeners while listening; they end with this object at the latest.
    std::vector<Engine::Subscription> listeners_;
};

}  // namespace Quintara::Nonogram
