#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "nonogram/clues/LineType.h"
#include "tutorial/guided/GuidedTutorialGraphics.h"

namespace Engine {
class GameObject;
class TimelineDirector;
}  // namespace Engine

namespace Quintara::Nonogram {
class ClassicNonogramClueHolderGraphics;
class CluesView;
class NonogramCellGraphics;
}  // namespace Quintara::Nonogram

namespace Quintara::Tutorial {

// What the scripts of levels 2 to 5 and the intersections lesson share on top of the guided
// steps: running two tracking steps side by side, the director animations copied onto the level's
// canvas, and the clue holders and grid the scripts hide and show.
class LevelTutorialGraphics : public GuidedTutorialGraphics {
protected:
    // Runs both steps side by side on this object and ends once both have ended. A step that the
    // tutorial's end cuts short keeps this wait from going on.
    Engine::Routine Together(Engine::Routine first, Engine::Routine second);
    // Starts a step now, to be awaited later through its handle.
    Engine::RoutineHandle StartStep(Engine::Routine step);
    // Awaits a step started with StartStep; goes on only while the tutorial still runs.
    Engine::Routine AwaitStep(Engine::RoutineHandle step);

    // Copies the template of a director animation under the puzzle screen's canvas (its local
    // values kept) and plays it; null, and the tutorial failed, when it cannot.
    Engine::TimelineDirector* PlayAnimationOnLevelCanvas(const std::string& templateName);
    // Lays the animation's card (its child "Card", cells "Cell0", "Cell1" …) over the column it
    // explains: its cells at the board's pitch, the first over the column's top cell.
    void PlaceOverColumn(Engine::TimelineDirector& animation, int column) const;

    // The tool bar back on, its zoom and undo buttons still hidden.
    void SwitchToolBarOn();
    void HideAllClueHolders();
    void HideGrid();
    void ShowGrid();
    // The view of a line's clue holder; null when there is none.
    Nonogram::ClassicNonogramClueHolderGraphics* ClueHolder(Nonogram::LineType lineType, int index) const;
    // The cell views at (column, row) positions, in order; empty when one is missing.
    std::vector<Nonogram::NonogramCellGraphics*> CellViews(const std::vector<std::pair<int, int>>& positions) const;

private:
    Nonogram::CluesView* Clues() const;
    // Parks a wait once the tutorial has ended: the object goes at the end of the frame.
    Engine::Routine HoldIfEnded();
};

}  // namespace Quintara::Tutorial
