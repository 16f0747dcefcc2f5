#pragma once
#include <string>

#include "tutorial/guided/TutorialGraphics.h"

namespace Quintara::Tutorial {

// A one-off paged how-to shown on a level: opens its popup scene once per player (a player
// preference records that it was seen) and ends when the popup closes.
class ExpertPagedTutorial : public TutorialGraphics {
public:
    // Set in its template.
    std::string tutorialSaveId;
    std::string bundleName;
    std::string sceneName;

    // The popup's close: records the key, then ends the tutorial.
    void OnPagedTutorialClosed();

protected:
    Engine::Routine InternalRun() override;

private:
    bool closed_ = false;
};

}  // namespace Quintara::Tutorial
