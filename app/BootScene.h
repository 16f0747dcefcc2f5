#pragma once
#include <string>

#include "engine/core/Math.h"

namespace Quintara {

// The bootstrap scene, the first one the engine opens: the game's name and version on a plain
// background while the bootstrap component starts the framework, which then opens the start-up
// scene. Register also hands the framework the game's side of the boot: the build's scene list,
// the game's start-up hooks and the scenes the start-up goes on to.
class BootScene {
public:
    static constexpr const char* kBundleName = "boot";
    static constexpr const char* kSceneName = "Boot";
    static constexpr const char* kScenePath = "Assets/Scenes/Bootstrap.scene";
    // The plain background of the boot and of the loading transition; the window shows it from
    // its first frame on.
    static constexpr Engine::Color kBackground{0.11f, 0.13f, 0.20f};

    // Registers the scenes and hooks; `version` is shown under the name.
    static void Register(const std::string& version);
};

}  // namespace Quintara
