/*
 * Runs a short guided lesson as one coroutine: a bubble, a spotlight on a column, then cells the
 * player must paint, first for column 0 and then for column 2. Each step is awaited before the
 * next begins, so the order of the code is the order on screen. All clues start hidden and are
 * shown one column at a time.
 */
#include "tutorial/levels/IntersectionsTutorial.h"

#include "engine/core/GameObject.h"
#include "tutorial/TutorialTemplates.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;
using Nonogram::NonogramCellState;
using Anchor = FocusArrow::Anchor;

void IntersectionsTutorial::BuildTemplate(Engine::GameObject& root) {
    auto* tutorial = root.AddComponent<IntersectionsTutorial>();
    TutorialTemplates::BuildGuidedParts(root, *tutorial);
}

void IntersectionsTutorial::StartTutorial() {
    LevelTutorialGraphics::StartTutorial();
    HideAllClueHolders();
}

Engine::Routine IntersectionsTutorial::InternalRun() {
    // 1
    StartTutorial();
    ShowClue(LineType::Column, {0});
    auto attention = ShowZuvoText({AttentionLocaleKey}, true);
    co_await std::move(attention);

    // 2
    auto column0 = SpotlightOnLine(LineType::Column, 0, nullptr);
    co_await std::move(column0);

    // 3
    auto paintColumn0 = TrackCell({{0, 1}, {0, 2}, {0, 3}}, NonogramCellState::Painted, Anchor::Left);
    co_await std::move(paintColumn0);

    // 4
    DismissArrows();
    auto intersections = ShowZuvoText({IntersectionsLocaleKey}, true);
    co_await std::move(intersections);

    // 5
    ShowClue(LineType::Column, {2});
    auto same = ShowZuvoText({SameColumnLocaleKey}, true);
    co_await std::move(same);

    // 6
    auto column2 = SpotlightOnLine(LineType::Column, 2, nullptr);
    co_await std::move(column2);

    // 7
    auto paintCell = TrackCell({{2, 2}}, NonogramCellState::Painted, Anchor::Left);
    co_await std::move(paintCell);

    // 8
    DismissArrows();
    auto complete = ShowZuvoText({CompleteLocaleKey}, true);
    co_await std::move(complete);

    // 9
    EndTutorial();
}

}  // namespace Quintara::Tutorial
