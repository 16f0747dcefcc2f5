/*
 * Plays the second level's lesson as one coroutine that alternates explanation and practice: an
 * animation shows where a block's placements overlap, then the player paints the overlapping
 * cells. Column 0 gets an extra demonstration by a painting hand; column 2 goes straight from
 * animation to practice. Step marks are sent between the waits, in a fixed order, and the script
 * stays alive after its last bubble until the level is finished.
 */
#include "tutorial/levels/SecondLevelTutorial.h"

#include "engine/core/GameObject.h"
#include "tutorial/TutorialTemplates.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;
using Nonogram::NonogramCellState;

void SecondLevelTutorial::BuildTemplate(Engine::GameObject& root) {
    auto* tutorial = root.AddComponent<SecondLevelTutorial>();
    TutorialTemplates::BuildGuidedParts(root, *tutorial);
}

Engine::Routine SecondLevelTutorial::InternalRun() {
    // 1: only the clue of column 0 is shown.
    StartTutorial();
    // Marks are counted by their order, so adding, removing or moving one shifts the number of
    // each mark after it. Two are sent before the first bubble, which therefore shows at step 2.
    MarkStepCompletion();
    HideAllClueHolders();
    ShowClue(LineType::Column, {0});
    MarkStepCompletion();
    auto intro = ShowZuvoText({Step1LocaleKey}, true);
    co_await std::move(intro);

    // 2: the intersection of a block of 4.
    auto* clue4 = PlayAnimationOnLevelCanvas(IntersectionAnimationClue4);
    // The failure has already been reported by PlayAnimationOnLevelCanvas; parking here keeps the
    // null pointer from being dereferenced on the next line.
    if (!clue4) co_await Forever();
    PlaceOverColumn(*clue4, 0);
    MarkStepCompletion();
    auto firstAnimation = WaitForDirector(clue4);
    co_await std::move(firstAnimation);

    // 3: the hand paints the three sure cells under the column's spotlight.
    auto* clue = ClueHolder(LineType::Column, 0);
    // Rows 1 to 3 are shared by both placements of the block, rows 0-3 and rows 1-4. The player is
    // asked for the same cells in step 4, so the two lists must agree.
    const auto cells = CellViews({{0, 1}, {0, 2}, {0, 3}});
    if (!clue || cells.empty()) {
        FailTutorial("column 0 of the level has no view to demonstrate on");
        co_await Forever();
    }
    PaintingHand(cells, clue, false, true);
    std::function<void()> dismissHand = [this] { DismissHand(); };
    auto column0Spotlight = SpotlightOnLine(LineType::Column, 0, dismissHand);
    co_await std::move(column0Spotlight);

    // 4: the player paints them.
    MarkStepCompletion();
    auto paintColumn0 = TrackCell({{0, 1}, {0, 2}, {0, 3}}, NonogramCellState::Painted, FocusArrow::Anchor::None);
    co_await std::move(paintColumn0);

    // 5
    MarkStepCompletion();
    auto praise = ShowZuvoText({Step2LocaleKey}, false);
    co_await std::move(praise);

    // 6: column 2, a block of 3.
    ShowClue(LineType::Column, {2});
    MarkStepCompletion();
    auto column2 = ShowZuvoText({Step3LocaleKey}, true);
    co_await std::move(column2);

    // 7
    auto* clue3 = PlayAnimationOnLevelCanvas(IntersectionAnimationClue3);
    if (!clue3) co_await Forever();
    PlaceOverColumn(*clue3, 2);
    MarkStepCompletion();
    auto secondAnimation = WaitForDirector(clue3);
    co_await std::move(secondAnimation);

    // 8
    MarkStepCompletion();
    // The placements 0-2, 1-3 and 2-4 of a block of 3 have only row 2 in common.
    auto paintCell = TrackCell({{2, 2}}, NonogramCellState::Painted, FocusArrow::Anchor::Left);
    co_await std::move(paintCell);

    // 9
    DismissArrows();
    MarkStepCompletion();
    auto goodbye = ShowZuvoText({EndLocaleKey}, true);
    co_await std::move(goodbye);

    // 10: the rest of the level is the player's.
    TeardownTutorialVisuals();
    MarkStepCompletion();
    auto finished = WaitForLevelFinished();
    co_await std::move(finished);

    // 11
    MarkStepCompletion();
    EndTutorial();
}

}  // namespace Quintara::Tutorial
