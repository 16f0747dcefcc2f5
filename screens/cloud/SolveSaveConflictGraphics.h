#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "framework/time/DateTime.h"
#include "persistence/savearchive/CloudSaveConflictResult.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "startup/services/SolveSaveConflictSceneArguments.h"

namespace Engine {
class Animator;
class Button;
class Text;
}  // namespace Engine

namespace Quintara::Cloud {

// The save-conflict popup: shows the completed levels, completed packages and last-played time of
// the save on this device and of the cloud save, and hands the player's choice to the arguments'
// SolveConflict: Local or Remote once the player picked a side and confirmed, Cancel when the
// player backs out (the cancel button or the back key). The callback is called exactly once,
// also when the popup goes without an answer (its scene unloaded), then with Cancel.
class SolveSaveConflictGraphics : public Popups::PopupBaseGraphics {
public:
    // The animators' flag of the picked side.
    static constexpr const char* SELECTED_PARAMETER = "Selected";
    // The sentence for a save played less than two days ago; {0} is the time since, in two units.
    static constexpr const char* DIFFERENCE_DATE_KEY = "DataSyncDifferenceDateLocaleKey";

    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<Engine::Text> clearedLevelsLocal;
    Engine::Ref<Engine::Text> totalCrownsLocal;
    Engine::Ref<Engine::Text> lastPlayedTextLocal;
    Engine::Ref<Engine::Animator> selectLocalAnimator;
    Engine::Ref<Engine::Text> clearedLevelsCloud;
    Engine::Ref<Engine::Text> totalCrownsCloud;
    Engine::Ref<Engine::Text> lastPlayedTextCloud;
    Engine::Ref<Engine::Animator> selectCloudAnimator;
    Persistence::CloudSaveConflictSolution saveOptionPicked = Persistence::CloudSaveConflictSolution::Cancel;
    std::function<void(Persistence::CloudSaveConflictSolution)> onConflictSolve;

    // Loads the conflict scene additively with the given arguments.
    static void OpenPopup(std::shared_ptr<Initialization::SolveSaveConflictSceneArguments> sceneArguments);
    using PopupBaseGraphics::OpenPopup;

    // Bound to the scene's controls.
    void PickLocal();
    void PickCloud();
    // Answers the pick and closes; nothing before a side is picked.
    void Confirm();
    // Answers Cancel and closes.
    void CancelSync();

    // The last-played label of a save played at `time` (UTC), seen at `now` (UTC).
    static std::string LastPlayedText(const KVKit::DateTime& time, const KVKit::DateTime& now);

protected:
    void OnAwake() override;
    void OnBackKeyPressed() override { CancelSync(); }
    void OnDestroy() override;

private:
    void Pick(Persistence::CloudSaveConflictSolution solution);
    void Answer(Persistence::CloudSaveConflictSolution solution);
};

}  // namespace Quintara::Cloud
