/*
 * Makes the objects of one grid row and records each in levelSelectors, whose size decides how
 * many slots CompleteWithHolder still fills, so the tiles have to be added before it runs.
 */
#include "screens/levelselect/LevelSelectorGroup.h"

#include "engine/core/GameObject.h"
#include "framework/app/KVApp.h"
#include "framework/pool/IInstanceManager.h"
#include "screens/levelselect/LevelSelectButtonGraphics.h"

namespace Quintara::LevelSelect {

LevelSelectButtonGraphics* LevelSelectorGroup::SetupLevelSelectors(
    const std::shared_ptr<LevelSelection>& levelSelection, int levelNumber) {
    auto* tile = KVKit::KVApp::InstanceManager().InstantiateAs<LevelSelectButtonGraphics>(levelSelectorTemplate,
                                                                                          gameObject(), false);
    if (!tile) return nullptr;
    tile->Setup(levelSelection, levelNumber);
    levelSelectors.emplace_back(tile->gameObject());
    return tile;
}

void LevelSelectorGroup::CompleteWithHolder() {
    while (HasSlotsFree()) {
        auto* filler = KVKit::KVApp::InstanceManager().Instantiate(levelSelectorHolder, gameObject(), false);
        // A failed instantiation adds nothing to the list, so without this return the loop could
        // spin for ever. With three slots and two tiles it runs once.
        if (!filler) return;
        levelSelectors.emplace_back(filler);
    }
}

}  // namespace Quintara::LevelSelect
