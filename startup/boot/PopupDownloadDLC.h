#pragma once
#include "engine/core/Behaviour.h"

namespace Quintara::Initialization {

// The prompt that asks the player to confirm the content download before start-up goes on. Only
// its confirm button ends the wait; the back key cannot dismiss it.
class PopupDownloadDLC : public Engine::Behaviour {
public:
    // Set when the player confirms; kept for the rest of the app's run, so a second prompt after
    // a restart does not wait.
    static inline bool ShouldContinue = false;

    // The confirm button: sets ShouldContinue and closes the popup.
    void Continue();
    // Does nothing: the prompt stays open.
    void OnBackKeyPressed() {}
};

}  // namespace Quintara::Initialization
