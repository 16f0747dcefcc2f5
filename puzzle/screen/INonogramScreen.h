#pragma once
#include <string>

#include "nonogram/levels/NonogramGameMode.h"

namespace Engine {
class Behaviour;
}

namespace Quintara::Nonogram {

class NonogramBoard;

// What the lives rule and the powerup runner use of the level screen.
class INonogramScreen {
public:
    virtual ~INonogramScreen() = default;
    virtual NonogramBoard* GetBoard() const = 0;
    virtual NonogramGameMode GameMode() const = 0;
    // The id of the package being played; empty when there is none.
    virtual std::string PackageId() const = 0;
    virtual bool PowerupIsRunning() const = 0;
    virtual void ResolveBoardChanges() = 0;
    virtual void ReloadCurrentLevel() = 0;
    // Leaves the level for its package's level selection.
    virtual void GoToLevelSelectScene() = 0;
    virtual void SetEnableAutoGraphicalUpdate(bool enable) = 0;
    virtual void SetPauseButtonInteractable(bool interactable) = 0;
    // The scene behaviour that hosts the screen's frame routines.
    virtual Engine::Behaviour* RoutineHost() = 0;
};

}  // namespace Quintara::Nonogram
