/*
 * Runs a short reminder lesson as one coroutine, in which a text, a tracked column, a second text
 * and the player's own play each hold back what follows until they are done.
 */
#include "tutorial/levels/FourthLevelTutorial.h"

#include "engine/core/GameObject.h"
#include "tutorial/TutorialTemplates.h"

namespace Quintara::Tutorial {

using Nonogram::LineType;

void FourthLevelTutorial::BuildTemplate(Engine::GameObject& root) {
    auto* tutorial = root.AddComponent<FourthLevelTutorial>();
    TutorialTemplates::BuildGuidedParts(root, *tutorial);
}

Engine::Routine FourthLevelTutorial::InternalRun() {
    // 1
    StartTutorial();
    MarkStepCompletion();
    SwitchToolBarOn();
    MarkStepCompletion();
    auto intro = ShowZuvoText({Step1LocaleKey}, true);
    co_await std::move(intro);

    // 2
    MarkStepCompletion();
    auto column0 = TrackLines(LineType::Column, {0}, false, true);
    co_await std::move(column0);

    // 3
    DismissArrows();
    MarkStepCompletion();
    auto goodbye = ShowZuvoText({EndLocaleKey}, true);
    co_await std::move(goodbye);

    // 4: no step is marked while the player finishes the level.
    TeardownTutorialVisuals();
    // The visuals are gone but the tutorial is still running: the fifth mark and EndTutorial wait
    // for the level to finish.
    auto finished = WaitForLevelFinished();
    co_await std::move(finished);

    // 5
    MarkStepCompletion();
    EndTutorial();
}

}  // namespace Quintara::Tutorial
