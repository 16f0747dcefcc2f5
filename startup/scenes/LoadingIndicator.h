#pragma once
#include <memory>
#include <string>

#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ISceneBundleSource.h"

namespace Engine {
enum class LoadSceneMode;
}

namespace Quintara::SceneManagement {

// Shows the transition scene ("loading-scene-transition"/"LoadingSceneTransition", single mode)
// or the overlay ("loading-inscene-action"/"LoadingInSceneAction", additive), loaded past the
// scene loader so they never stand on its stack. While one is shown, the registered touch locker
// and back-key locker are held once; a loading scene that fails to load gives them back.
class LoadingIndicator : public ILoadingIndicator {
public:
    // Null source: the engine's scene registry.
    explicit LoadingIndicator(std::shared_ptr<ISceneBundleSource> scenes = nullptr);

    KVKit::Task<void> SceneTransitionLoading() override;
    KVKit::Task<void> InSceneActionLoading() override;
    void Hide() override;
    bool IsLoadingActive() const override { return !activeLoadingSceneName.empty(); }
    // Hides a loading that is still shown.
    void Dispose() override;

    const std::string& ActiveLoadingSceneName() const { return activeLoadingSceneName; }

private:
    KVKit::Task<void> Show(Engine::LoadSceneMode loadSceneMode);
    void LockInput();
    void ReleaseInput();
    void Forget();

    std::shared_ptr<ISceneBundleSource> scenes_;
    std::string activeLoadingSceneName;
    std::string activeLoadingSceneBundle;
    // Whether this indicator holds one touch lock and one back-key push. A transition that takes
    // over from an overlay keeps the same hold, so the one Hide that follows balances it.
    bool inputLocked_ = false;
};

}  // namespace Quintara::SceneManagement
