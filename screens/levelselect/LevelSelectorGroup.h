#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Quintara::LevelSelect {

class LevelSelection;
class LevelSelectButtonGraphics;

// One row of the level-select grid: tiles made from the tile template, then empty fillers from
// the filler template for the slots left free.
class LevelSelectorGroup : public Engine::Behaviour {
public:
    // Templates (registered object templates) of a tile and of an empty filler.
    std::string levelSelectorTemplate;
    std::string levelSelectorHolder;
    int numberOfSlots = 3;
    std::vector<Engine::Ref<Engine::GameObject>> levelSelectors;

    bool HasSlotsFree() const { return static_cast<int>(levelSelectors.size()) < numberOfSlots; }
    // A tile for the level at that position, set up and appended.
    LevelSelectButtonGraphics* SetupLevelSelectors(const std::shared_ptr<LevelSelection>& levelSelection,
                                                   int levelNumber);
    // Fillers while a slot is free.
    void CompleteWithHolder();

protected:
    void Awake() override { levelSelectors.reserve(3); }
};

}  // namespace Quintara::LevelSelect
