#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Quintara::UI {

// A full-screen cover that takes every touch while a purchase (or another wait the player must not
// interrupt) is under way. One instance lives from start-up on and is kept across scene loads;
// callers reach it through the static Show and Hide, which do nothing while no instance exists.
//
// The component sits on a root canvas that stays active, so its time-out routine can always run;
// the cover itself is the child object "Cover", shown and hidden by Show and Hide.
class LoadingLocker : public Engine::Behaviour {
public:
    static inline const std::string assetPath = "LoadingLocker";
    // Over the screens, their popups and the coin flights; under the scene loader's touch lock.
    static constexpr int SortingOrder = 1000;

    // Shows the cover. With `useTimeout` it hides itself after `timeOut` seconds of game time
    // unless hidden before. A Show while an earlier one waits replaces that wait: the earlier
    // time-out is stopped, and only the new one (if any) counts.
    static void Show(bool useTimeout, float timeOut);
    // Hides the cover and stops the remembered time-out.
    static void Hide();

    // The live instance, or null.
    static LoadingLocker* Instance();
    // Whether an instance exists and its cover is shown.
    static bool IsShown();

    // Builds the "LoadingLocker" template (registering the built-in one when none is registered)
    // as a root of the active scene; its Awake makes it the instance and keeps it across loads.
    static LoadingLocker* Instantiate();
    // The built-in template: a top canvas with this component and its hidden, dimmed cover.
    static void BuildTemplate(Engine::GameObject& root);

    Engine::Ref<Engine::GameObject> cover;  // the object shown while locked

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowCover(bool useTimeout, float timeOut);
    void HideCover();
    Engine::Routine TimeOut(float seconds);

    Engine::RoutineHandle showRoutine;
};

}  // namespace Quintara::UI
