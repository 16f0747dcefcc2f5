#pragma once
#include <string>

namespace Quintara {

// Stand-ins for the first scenes the start-up may open, until the puzzle scene and the classic
// map exist: each is registered under the real bundle and scene name and says which it is. The
// loading transition the puzzle scene opens through is a plain screen here as well.
class PlaceholderFirstScene {
public:
    // The caption each placeholder shows under the game's name.
    static constexpr const char* kTutorialCaption = "Tutorial: First_Steps, level 1";
    static constexpr const char* kClassicMapCaption = "Classic map";

    static void Register();
};

}  // namespace Quintara
