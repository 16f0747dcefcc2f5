#pragma once
#include "puzzle/powerups/RandomLineGraphics.h"

namespace Quintara::Nonogram {

// The random-line strategy of a tutorial: the lottery runs as usual but always stops on the
// given line, whose cells are all revealed with the powerup.
class TutorialRandomLineGraphics : public RandomLineGraphics {
public:
    TutorialRandomLineGraphics(LineType line, int lineIndex) : lineType(line), index(lineIndex) {}

    NonogramChanges DecideBoardChanges(NonogramBoard& board) override;

private:
    LineType lineType;
    int index;
};

}  // namespace Quintara::Nonogram
