/*
 * Plays the third level's lesson as one coroutine in which each stage builds on marks made in the
 * earlier ones: full lines first, then crosses in columns those lines completed, then row 0, then
 * column 4. Where several goals may be met in any order, their tracking steps run side by side.
 * The script ends only when the whole level is finished.
 */
#include "tutorial/levels/ThirdLevelTutorial.h"

#include "engine/core/GameObject.h"
#include "tutorial/TutorialTemplates.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;
using Nonogram::NonogramCellState;
using Anchor = FocusArrow::Anchor;

void ThirdLevelTutorial::BuildTemplate(Engine::GameObject& root) {
    auto* tutorial = root.AddComponent<ThirdLevelTutorial>();
    TutorialTemplates::BuildGuidedParts(root, *tutorial);
}

void ThirdLevelTutorial::StartTutorial() {
    LevelTutorialGraphics::StartTutorial();
    HideGrid();
    HideAllClueHolders();
}

Engine::Routine ThirdLevelTutorial::InternalRun() {
    // 1
    StartTutorial();
    MarkStepCompletion();
    // No wait separates the first two marks, so the opening bubble already shows at step 2.
    MarkStepCompletion();
    auto intro = ShowZuvoText({Step1LocaleKey}, true);
    co_await std::move(intro);

    // 2: the full rows 3 to 6 and the full column 7, in any order.
    ShowGrid();
    ShowClue(LineType::Row, {3, 4, 5, 6});
    ShowClue(LineType::Column, {7});
    // Rows and column are separate steps because TrackLines takes one line type. They overlap in
    // four cells, so finishing the rows leaves only rows 0, 1, 2 and 7 of column 7 to paint.
    auto rows = TrackLines(LineType::Row, {3, 4, 5, 6}, false, false);
    auto column7 = TrackLines(LineType::Column, {7}, false, false);
    MarkStepCompletion();
    auto fullLines = Together(std::move(rows), std::move(column7));
    co_await std::move(fullLines);

    // 3
    MarkStepCompletion();
    auto crossTool = ShowZuvoText({Step2LocaleKey}, false);
    co_await std::move(crossTool);

    // 4: columns 0 and 3 finished with crosses.
    SwitchToolBarOn();
    ShowClue(LineType::Column, {0, 3});
    MarkStepCompletion();
    // Both columns have a clue of 4, already met by rows 3 to 6, so only their four other cells
    // remain, to be crossed.
    auto crossedColumns = TrackLines(LineType::Column, {0, 3}, true, false);
    co_await std::move(crossedColumns);

    // 5
    ShowClue(LineType::Row, {0});
    MarkStepCompletion();
    auto row0 = ShowZuvoText({Step3LocaleKey}, false);
    co_await std::move(row0);

    // 6: the block of row 0 reaches the painted cell at its end.
    auto arrowCell = TrackCell({{6, 0}}, NonogramCellState::Painted, Anchor::Right);
    auto otherCells = TrackCell({{4, 0}, {5, 0}}, NonogramCellState::Painted, Anchor::None);
    MarkStepCompletion();
    auto paintRow0 = Together(std::move(arrowCell), std::move(otherCells));
    co_await std::move(paintRow0);

    // 7: the two empty cells before it, crossed in either order.
    DismissArrows();
    // Columns 0 and 3 of this row were crossed in step 4, so of the four empty cells only 1 and 2
    // are left.
    auto arrowCross = TrackCell({{2, 0}}, NonogramCellState::Crossed, Anchor::Right);
    auto otherCross = TrackCell({{1, 0}}, NonogramCellState::Crossed, Anchor::None);
    MarkStepCompletion();
    auto crossRow0 = Together(std::move(arrowCross), std::move(otherCross));
    co_await std::move(crossRow0);

    // 8: column 4 is tracked from now on, while the mascot talks.
    DismissArrows();
    ShowClue(LineType::Column, {4});
    // The handle is kept because the step outlives this stage: the bubble is awaited first, and
    // the column's progress counts meanwhile.
    const Engine::RoutineHandle column4 = StartStep(TrackLines(LineType::Column, {4}, true, true));
    MarkStepCompletion();
    auto alone = ShowZuvoText({Step4LocaleKey}, false);
    co_await std::move(alone);

    // 9
    MarkStepCompletion();
    // AwaitStep, not a bare wait on the handle, so that a tutorial ended during this stage does
    // not go on to the goodbye.
    auto column4Solved = AwaitStep(column4);
    co_await std::move(column4Solved);

    // 10
    DismissArrows();
    MarkStepCompletion();
    auto goodbye = ShowZuvoText({EndLocaleKey}, true);
    co_await std::move(goodbye);

    // 11
    TeardownTutorialVisuals();
    MarkStepCompletion();
    auto finished = WaitForLevelFinished();
    co_await std::move(finished);

    // 12
    MarkStepCompletion();
    EndTutorial();
}

}  // namespace Quintara::Tutorial
