#pragma once
#include "startup/scenes/SceneArguments.h"

namespace Quintara::Special {

// Arguments of the special map: the card to start on. Nothing creates or reads them yet.
class MapSpecialSceneArguments : public SceneManagement::SceneArguments {
public:
    int StartingIndex = 0;
};

}  // namespace Quintara::Special
