#pragma once
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Quintara::Nonogram {

class NonogramGraphics;
class PowerupConfig;
class PowerupSelectorView;
class PowerupSystemGraphics;

// Builds the powerup carousel over the level: its own layer above the level and under the
// powerup effects, holding the access button (right, above the bottom bar) and, shown while
// open, the dimmed background and the card rising over the bar.
class PowerupSelectorScene {
public:
    PowerupSelectorScene() = delete;

    // The four powerups with their names and icons.
    static std::vector<std::shared_ptr<PowerupConfig>> PowerupConfigs();
    static PowerupSelectorView& Build(Engine::GameObject& canvasRoot, NonogramGraphics& screen,
                                      PowerupSystemGraphics& powerupSystem);
};

}  // namespace Quintara::Nonogram
