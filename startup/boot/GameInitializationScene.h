#pragma once

namespace Quintara::Initialization {

// The start-up scene: a plain screen with the progress bar, its label, the current task and the
// app version, driven by GameInitializationGraphics.
class GameInitializationScene {
public:
    static constexpr const char* kBundleName = "game-initialization";
    static constexpr const char* kSceneName = "GameInitialization";

    static void Register();
};

}  // namespace Quintara::Initialization
