#pragma once
#include <string>

namespace Quintara {

// The placeholder first scene: the game's name and version on a plain background, shown until
// the start-up sequence takes over.
class BootScene {
public:
    static constexpr const char* kBundleName = "boot";
    static constexpr const char* kSceneName = "Boot";

    // Registers the scene builder; `version` is shown under the name.
    static void Register(const std::string& version);
};

}  // namespace Quintara
