#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/LoadingScreenBase.h"

namespace KVKit {

// Covers a scene change or a start-up wait with a loading screen: shows it over everything,
// loads the next scene (single mode) with activation held back for at least a minimum time of
// scaled time, then activates it and hides the screen once no load is pending. The back key is
// not handled while a load or wait runs. The manager is kept across scene loads, so the load it
// runs survives the very scene change it covers.
class KVLoadingScreenManager : public Engine::Behaviour {
public:
    // A wait for ForceFinish gives up after this many unscaled seconds, with a warning.
    static constexpr float ForceFinishWaitLimit = 120.0f;

    // The registered manager, or a new one on an object named "KVLoadingScreenManager".
    static KVLoadingScreenManager& Instance();

    // Shows the screen (templateName, or the default template when empty) and loads the scene.
    // An empty scene name is refused with a warning and nothing is shown.
    static LoadingScreenBase* LoadScene(std::string_view bundleName, std::string_view targetSceneName,
                                        std::string_view templateName = {}, float minWaitTime = 0.0f);
    // Shows the screen for at least minWaitTime; 0 or less waits for ForceFinish.
    static LoadingScreenBase* WaitScreen(float minWaitTime, std::string_view templateName = {});
    // Ends a wait that waits for it, while a screen is shown.
    static void ForceFinish(bool value);

    std::string defaultTemplate;  // the prefab name used when a caller passes none
    bool forceFinished = false;
    int totalLoadSceneOps = 0;
    Engine::Ref<LoadingScreenBase> instantiatedScreen;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LoadingScreenBase* ShowScreen(std::string_view templateName);
    LoadingScreenBase* CurrentScreen() const;
    void HideScreen();
    Engine::Routine LoadRoutine(std::string bundleName, std::string sceneName, float minWaitTime);
    Engine::Routine WaitRoutine(float minWaitTime);
    Engine::Routine MinimumTimeWait(float time, bool waitForForceFinish);
};

}  // namespace KVKit
