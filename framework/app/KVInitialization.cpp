#include "framework/app/KVInitialization.h"

#include "framework/app/KVApp.h"

namespace KVKit {

void KVInitialization::SetGameHooks(ArgumentsHook arguments, ModulesHook modules) {
    argumentsHook_ = std::move(arguments);
    modulesHook_ = std::move(modules);
}

void KVInitialization::Start() {
    // A copy that removed itself on waking may still reach its first frame before it is gone.
    if (!HasInstance() || &Instance() != this) return;
    InitializeKVKit(firstScenePath, SplashLoadingScreen);
}

void KVInitialization::InitializeKVKit(std::string_view scenePath, std::string_view loadingScreen) {
    KVArguments arguments;
    if (argumentsHook_) argumentsHook_(arguments);
    arguments.GameFirstScene = std::string(scenePath);
    KVApp::Initialize(arguments, loadingScreen, nullptr, modulesHook_);
}

}  // namespace KVKit
