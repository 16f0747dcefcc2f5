#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "framework/app/KVArguments.h"
#include "framework/app/KVSingleton.h"

namespace KVKit {

class KVAppLifecycleManager;

// The bootstrap component: the first game code that runs, placed in the bootstrap scene. Before
// its first frame it hands the framework the game's hooks and starts it. The first instance
// survives scene loads; a later copy destroys its own object and starts nothing.
class KVInitialization : public KVSingleton<KVInitialization> {
public:
    // The path of the game's start-up scene in the build list.
    static constexpr const char* firstScenePath = "Assets/Scenes/Initialization/GameInitialization.scene";

    // What the game puts into the start-up arguments: its fixtures provider, its save manager
    // (whose construction creates the empty game database file when missing) and its player-audio
    // settings. The game's folders sit above the framework, so they install it before the
    // bootstrap scene opens.
    using ArgumentsHook = std::function<void(KVArguments&)>;
    // Registers the shop library's modules after the framework's own.
    using ModulesHook = std::function<void(KVAppLifecycleManager&)>;
    static void SetGameHooks(ArgumentsHook arguments, ModulesHook modules);

    // The loading-screen template shown while the framework starts; empty for none.
    std::string SplashLoadingScreen;

    static void InitializeKVKit(std::string_view scenePath, std::string_view loadingScreen);

protected:
    void Start() override;

private:
    static inline ArgumentsHook argumentsHook_;
    static inline ModulesHook modulesHook_;
};

}  // namespace KVKit
