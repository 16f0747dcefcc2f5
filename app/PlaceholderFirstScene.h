#pragma once
#include <string>

namespace Quintara {

// The stand-in for the classic map, until it exists: registered under the real bundle and scene
// name, it says which it is. The loading transition the puzzle scene opens through is a plain
// screen here as well.
class PlaceholderFirstScene {
public:
    // The caption the placeholder shows under the game's name.
    static constexpr const char* kClassicMapCaption = "Classic map";

    static void Register();
};

}  // namespace Quintara
