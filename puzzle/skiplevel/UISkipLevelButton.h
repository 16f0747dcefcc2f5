#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"

namespace Quintara::Nonogram {

class NonogramGraphics;
class SkipLevelController;

// The skip button of the level's bottom bar. It hides itself when it wakes; once something shows
// it, it makes the level's skip-level controller, shows the button where skipping is allowed and
// checks the automatic offer once a second until a purchase ends.
class UISkipLevelButton : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Engine::Button> skipLevelButton;

    void OnClickSkipLevel();
    const std::shared_ptr<SkipLevelController>& Controller() const { return skipLevelController; }
    bool IsCheckingTrigger() const { return static_cast<bool>(checkPopupTriggerRoutine); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckPopupTriggerRoutine();
    void OnSkipLevelBought();

    Engine::Ref<NonogramGraphics> nonogramGraphics;
    std::shared_ptr<SkipLevelController> skipLevelController;
    Engine::RoutineHandle checkPopupTriggerRoutine;
    Engine::Subscription click_, bought_;
};

}  // namespace Quintara::Nonogram
