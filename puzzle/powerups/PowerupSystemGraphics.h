#pragma once
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/util/Event.h"
#include "persistence/dao/PowerupType.h"
#include "puzzle/powerups/IPowerupAnalyticsLogger.h"
#include "puzzle/powerups/PowerupConfig.h"
#include "puzzle/powerups/PowerupGraphics.h"

namespace Quintara::Nonogram {

class BoardGraphics;
class INonogramScreen;
class NonogramBoard;
class PowerupSceneEffects;
class PowerupSelectorGraphics;
class RandomLineGraphics;

// Runs a powerup from activation to its finished signal: locks the board, pays unless free,
// plays the splash and the strategy, dispatches PowerupUsedSignal, unlocks the board, lets the
// level screen end a won level and dispatches PowerupFinishedSignal. One run at a time.
class PowerupSystemGraphics : public Engine::Behaviour {
public:
    static constexpr const char* AlreadyRunningError = "Cannot run a Powerup while it is already running!";
    static constexpr const char* DisableSplashState = "DisableSplash";

    // Scene-supplied: the splash, the pointing hand, the pointer and the coin animation.
    Engine::Ref<PowerupSceneEffects> SceneEffects;
    // Exists only while the carousel is open.
    std::shared_ptr<IPowerupAnalyticsLogger> AnalyticsLogger;
    // A new record of a carousel opening for the current board and package; nothing before Init.
    void SetupAnalytics();
    // Sends the record when there is one, then drops it.
    void LogAnalytics();

    bool IsRunning() const { return isRunning_; }
    KVKit::Event<std::shared_ptr<PowerupConfig>, bool> OnPowerUpActivated;

    void Init(INonogramScreen& nonogramGraphics, BoardGraphics& boardGraphics);
    // A frame routine; the caller starts it on its own scene object. selectorGraphics may be
    // empty, or turn empty during the run.
    Engine::Routine Run(NonogramBoard& board, std::shared_ptr<PowerupConfig> powerupConfig,
                        Engine::Ref<PowerupSelectorGraphics> selectorGraphics, bool freePowerup);
    void SwitchRandomLinePowerup(std::shared_ptr<RandomLineGraphics> randomLineGraphics);
    PowerupGraphics* Strategy(PowerupType type) const;

private:
    Engine::Routine PlaySplash(PowerupType type);

    bool isRunning_ = false;
    std::map<PowerupType, std::shared_ptr<PowerupGraphics>> registeredPowerups;
    INonogramScreen* nonogramGraphics = nullptr;
    BoardGraphics* boardGraphics = nullptr;
};

}  // namespace Quintara::Nonogram
