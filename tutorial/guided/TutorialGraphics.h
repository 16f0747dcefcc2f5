#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "framework/async/CancellationToken.h"
#include "framework/async/CancellationTokenSource.h"
#include "puzzle/screen/ITutorialGraphics.h"

namespace Quintara::Tutorial {

// The base of every tutorial: a scene object made from the template a level names, whose script
// runs once as a routine hosted by the object. The script ends when the object goes (a level
// restart, leaving the level), and its waits and listeners go with it.
//
// The script ends the tutorial itself with EndTutorial. A confirmed skip cancels the tutorial's
// token: the wait the script is in then ends the tutorial through EndTutorial. So does any other
// failure (a step that throws, an animation that overruns its time limit, a script that returns
// without ending): the level stays playable without the tutorial.
class TutorialGraphics : public Nonogram::ITutorialGraphics {
public:
    // Starts the script and returns at once; it goes on across frames, from the next one (so a
    // restart of the level has reset the board before the script prepares it).
    void Run() override;
    // Clears tutorialRunning and destroys the tutorial's object with everything under it.
    virtual void EndTutorial();

    bool TutorialRunning() const { return tutorialRunning; }
    // Whether EndTutorial has run (the object goes at the end of the frame).
    bool TutorialEnded() const { return ended_; }
    const KVKit::AsyncTools::CancellationToken& CancellationToken() const { return cancellationToken; }

protected:
    // The script; a routine hosted by this object.
    virtual Engine::Routine InternalRun() = 0;

    // Ends the tutorial after a failure of its script, naming it in the log. Safe to call twice.
    void FailTutorial(const std::string& reason);
    // Ends the tutorial after the skip was confirmed. Safe to call twice.
    void EndCancelledTutorial();
    // What a wait does once the tutorial has ended: never go on (the object goes at the end of the
    // frame, and the script's routines with it).
    static Engine::WaitUntil Forever() {
        return Engine::WaitUntil([] { return false; });
    }

    KVKit::AsyncTools::CancellationTokenSource cancellationSource;
    KVKit::AsyncTools::CancellationToken cancellationToken;
    bool tutorialRunning = false;

private:
    Engine::Routine RunScript();
    bool ended_ = false;
};

}  // namespace Quintara::Tutorial
