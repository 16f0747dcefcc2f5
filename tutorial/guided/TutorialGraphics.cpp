#include "tutorial/guided/TutorialGraphics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace Quintara::Tutorial {

void TutorialGraphics::Run() {
    if (tutorialRunning || ended_) return;  // one run per object
    tutorialRunning = true;
    cancellationToken = cancellationSource.Token();
    StartRoutine(RunScript());
}

Engine::Routine TutorialGraphics::RunScript() {
    // The screen restarting its level resets the board after making this tutorial: the script
    // prepares the board from the next frame on.
    co_await Engine::NextFrame();
    co_await InternalRun();
    // A script ends the tutorial itself; one that ended otherwise (a step threw) has failed.
    if (!ended_) FailTutorial("the script ended without ending the tutorial");
}

void TutorialGraphics::EndTutorial() {
    tutorialRunning = false;
    if (ended_) return;
    ended_ = true;
    Engine::Destroy(gameObject());
}

void TutorialGraphics::FailTutorial(const std::string& reason) {
    if (ended_) return;
    Engine::Debug::LogError("[Tutorial] " + gameObject()->name + " ends: " + reason);
    EndTutorial();
}

void TutorialGraphics::EndCancelledTutorial() {
    if (ended_) return;
    Engine::Debug::Log("[Tutorial] " + gameObject()->name + " skipped");
    EndTutorial();
}

}  // namespace Quintara::Tutorial
